// The geometry creator: primitive shapes as meshes of standard-vertex buffers.
#ifndef QEL_C_GEOMETRY_CREATOR_H_INCLUDED
#define QEL_C_GEOMETRY_CREATOR_H_INCLUDED

#include "scene/IGeometryCreator.h"

namespace qel
{
namespace scene
{

// Implements the geometry creator interface with one const method per shape, each returning its
// result as an IMesh pointer. The class declares no data members, so sizes, colours, images and
// the driver arrive as arguments, nothing is carried over between calls, and the methods can be
// called in any order.
class CGeometryCreator : public IGeometryCreator
{
public:
	IMesh* createCubeMesh(const core::vector3df& size) const override;
	// Tile counts are whole numbers, while hill counts and texture repeats are floats, so a
	// fractional value such as 1.5 hills can be passed.
	IMesh* createHillPlaneMesh(const core::dimension2d<f32>& tileSize, const core::dimension2d<u32>& tileCount,
		video::SMaterial* material, f32 hillHeight, const core::dimension2d<f32>& countHills,
		const core::dimension2d<f32>& textureRepeatCount) const override;
	// The driver is an argument here because this class keeps none of its own.
	IMesh* createTerrainMesh(video::IImage* texture, video::IImage* heightmap,
		const core::dimension2d<f32>& stretchSize, f32 maxHeight, video::IVideoDriver* driver,
		const core::dimension2d<u32>& defaultVertexBlockSize, bool debugBorders) const override;
	IMesh* createArrowMesh(const u32 tesselationCylinder, const u32 tesselationCone, const f32 height,
		const f32 cylinderHeight, const f32 widthCylinder, const f32 widthCone, const video::SColor colorCylinder,
		const video::SColor colorCone) const override;
	IMesh* createSphereMesh(f32 radius, u32 polyCountX, u32 polyCountY) const override;
	IMesh* createCylinderMesh(f32 radius, f32 length, u32 tesselation, const video::SColor& color, bool closeTop,
		f32 oblique) const override;
	IMesh* createConeMesh(f32 radius, f32 length, u32 tesselation, const video::SColor& colorTop,
		const video::SColor& colorBottom, f32 oblique) const override;
	IMesh* createVolumeLightMesh(const u32 subdivideU, const u32 subdivideV, const video::SColor footColor,
		const video::SColor tailColor, const f32 lpDistance, const core::vector3df& lightDim) const override;
};

} // end namespace scene
} // end namespace qel

#endif
