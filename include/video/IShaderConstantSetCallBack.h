// Callback through which a host (or a built-in shader renderer) sets its program constants.
#ifndef QEL_VIDEO_I_SHADER_CONSTANT_SET_CALLBACK_H_INCLUDED
#define QEL_VIDEO_I_SHADER_CONSTANT_SET_CALLBACK_H_INCLUDED

#include "IReferenceCounted.h"

namespace qel
{
namespace video
{
class IMaterialRendererServices;
class SMaterial;

//! Called by shader material renderers when their material is set and before drawing.
class IShaderConstantSetCallBack : public virtual IReferenceCounted
{
public:
	//! The material that is about to be used (base: nothing).
	virtual void onSetMaterial(const SMaterial& material)
	{
		(void)material;
	}

	//! Sets the program constants through services; userData is the value given at creation.
	virtual void onSetConstants(IMaterialRendererServices* services, s32 userData) = 0;
};

} // end namespace video
} // end namespace qel

#endif
