// The renderer of one material type: sets and unsets the back end's state for it.
#ifndef QEL_VIDEO_I_MATERIAL_RENDERER_H_INCLUDED
#define QEL_VIDEO_I_MATERIAL_RENDERER_H_INCLUDED

#include "IReferenceCounted.h"
#include "video/SMaterial.h"
#include "video/S3DVertex.h"

namespace qel
{
namespace video
{
class IMaterialRendererServices;

//! Draws materials of one type; registered with a driver under a name.
class IMaterialRenderer : public virtual IReferenceCounted
{
public:
	//! A material of this type becomes current.
	virtual void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
		bool resetAllRenderstates, IMaterialRendererServices* services)
	{
		(void)material;
		(void)lastMaterial;
		(void)resetAllRenderstates;
		(void)services;
	}

	//! Called before each draw; false stops the draw.
	virtual bool onRender(IMaterialRendererServices* service, E_VERTEX_TYPE vtxtype)
	{
		(void)service;
		(void)vtxtype;
		return true;
	}

	//! Another material type takes over.
	virtual void onUnsetMaterial()
	{
	}

	//! True when the type is drawn in the transparent passes.
	virtual bool isTransparent() const
	{
		return false;
	}

	//! 0 when the type is fully supported.
	virtual s32 getRenderCapability() const
	{
		return 0;
	}
};

} // end namespace video
} // end namespace qel

#endif
