// What a driver offers to material renderers and shader callbacks while a material is set.
#ifndef QEL_VIDEO_I_MATERIAL_RENDERER_SERVICES_H_INCLUDED
#define QEL_VIDEO_I_MATERIAL_RENDERER_SERVICES_H_INCLUDED

#include "video/SMaterial.h"

namespace qel
{
namespace video
{
class IVideoDriver;

//! Render-state and shader-constant services of a driver.
class IMaterialRendererServices
{
public:
	virtual ~IMaterialRendererServices()
	{
	}

	//! Applies the states common to all materials (colours, switches, filters).
	virtual void setBasicRenderStates(const SMaterial& material, const SMaterial& lastMaterial,
		bool resetAllRenderstates) = 0;

	//! Sets a named vertex-program constant from floats; false when it cannot.
	virtual bool setVertexShaderConstant(const c8* name, const f32* floats, int count) = 0;
	//! Sets a named vertex-program constant from booleans.
	virtual bool setVertexShaderConstant(const c8* name, const bool* bools, int count) = 0;
	//! Sets a named vertex-program constant from integers.
	virtual bool setVertexShaderConstant(const c8* name, const s32* ints, int count) = 0;
	//! Sets count four-float registers of the vertex program from startRegister on.
	virtual void setVertexShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) = 0;

	//! Sets a named pixel-program constant from floats; false when it cannot.
	virtual bool setPixelShaderConstant(const c8* name, const f32* floats, int count) = 0;
	//! Sets a named pixel-program constant from booleans.
	virtual bool setPixelShaderConstant(const c8* name, const bool* bools, int count) = 0;
	//! Sets a named pixel-program constant from integers.
	virtual bool setPixelShaderConstant(const c8* name, const s32* ints, int count) = 0;
	//! Sets count four-float registers of the pixel program from startRegister on.
	virtual void setPixelShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) = 0;

	//! The driver behind these services.
	virtual IVideoDriver* getVideoDriver() = 0;
};

} // end namespace video
} // end namespace qel

#endif
