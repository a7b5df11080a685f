// The water surface: a mesh node showing a copy of its mesh whose heights follow a moving wave.
#ifndef QEL_C_WATER_SURFACE_SCENE_NODE_H_INCLUDED
#define QEL_C_WATER_SURFACE_SCENE_NODE_H_INCLUDED

#include "scene/CMeshSceneNode.h"

namespace qel
{
namespace scene
{

class CWaterSurfaceSceneNode : public CMeshSceneNode
{
public:
	CWaterSurfaceSceneNode(f32 waveHeight, f32 waveSpeed, f32 waveLength, IMesh* mesh, ISceneNode* parent,
		ISceneManager* mgr, s32 id, const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f));
	~CWaterSurfaceSceneNode() override;

	//! Moves the copy's vertex heights to the wave at timeMs, then animates as a node does.
	void OnAnimate(u32 timeMs) override;
	//! Shows a private copy of the mesh; the mesh itself is kept as the wave's source.
	void setMesh(IMesh* mesh) override;
	ESceneNodeType getType() const override { return SceneNodeWaterSurface; }
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

private:
	//! Replaces the shown mesh with a new copy of the source.
	void copySource();

	IMesh* SourceMesh;
	f32 WaveLength;
	f32 WaveSpeed;
	f32 WaveHeight;
};

} // end namespace scene
} // end namespace qel

#endif
