// Builds primitive shapes as new meshes of standard-vertex buffers.
#ifndef QEL_I_GEOMETRY_CREATOR_H_INCLUDED
#define QEL_I_GEOMETRY_CREATOR_H_INCLUDED

#include "IReferenceCounted.h"
#include "scene/IMesh.h"
#include "core/dimension2d.h"

namespace qel
{
namespace video
{
class IImage;
class IVideoDriver;
} // end namespace video

namespace scene
{

//! Every create operation returns a new mesh (one reference for the caller), or null.
class IGeometryCreator : public virtual IReferenceCounted
{
public:
	//! Box of the given size centred on the origin: 12 vertices, 36 indices.
	virtual IMesh* createCubeMesh(const core::vector3df& size = core::vector3df(5.f, 5.f, 5.f)) const = 0;

	//! Tiled plane in the XZ plane, optionally with sine hills.
	virtual IMesh* createHillPlaneMesh(const core::dimension2d<f32>& tileSize, const core::dimension2d<u32>& tileCount,
		video::SMaterial* material, f32 hillHeight, const core::dimension2d<f32>& countHills,
		const core::dimension2d<f32>& textureRepeatCount) const = 0;

	//! Height-field mesh from a height map, cut into textured blocks.
	virtual IMesh* createTerrainMesh(video::IImage* texture, video::IImage* heightmap,
		const core::dimension2d<f32>& stretchSize, f32 maxHeight, video::IVideoDriver* driver,
		const core::dimension2d<u32>& defaultVertexBlockSize, bool debugBorders = false) const = 0;

	//! Arrow along +Y: a cylinder and a cone.
	virtual IMesh* createArrowMesh(const u32 tesselationCylinder = 4, const u32 tesselationCone = 8,
		const f32 height = 1.f, const f32 cylinderHeight = 0.6f, const f32 widthCylinder = 0.05f,
		const f32 widthCone = 0.3f, const video::SColor colorCylinder = 0xFFFFFFFF,
		const video::SColor colorCone = 0xFFFFFFFF) const = 0;

	//! UV sphere around the origin.
	virtual IMesh* createSphereMesh(f32 radius = 5.f, u32 polyCountX = 16, u32 polyCountY = 16) const = 0;

	//! Cylinder along +Y from the origin.
	virtual IMesh* createCylinderMesh(f32 radius, f32 length, u32 tesselation,
		const video::SColor& color = video::SColor(0xFFFFFFFF), bool closeTop = true, f32 oblique = 0.f) const = 0;

	//! Cone along +Y from the origin.
	virtual IMesh* createConeMesh(f32 radius, f32 length, u32 tesselation,
		const video::SColor& colorTop = video::SColor(0xFFFFFFFF),
		const video::SColor& colorBottom = video::SColor(0xFFFFFFFF), f32 oblique = 0.f) const = 0;

	//! Volume of light falling through a rectangle.
	virtual IMesh* createVolumeLightMesh(const u32 subdivideU = 32, const u32 subdivideV = 32,
		const video::SColor footColor = 0xFFFFFFFF, const video::SColor tailColor = 0xFFFFFFFF,
		const f32 lpDistance = 8.f, const core::vector3df& lightDim = core::vector3df(1.f, 1.2f, 1.f)) const = 0;
};

} // end namespace scene
} // end namespace qel

#endif
