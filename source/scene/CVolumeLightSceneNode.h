// The volume light: a light cone mesh from the geometry creator, drawn in the transparent pass.
#ifndef QEL_C_VOLUME_LIGHT_SCENE_NODE_H_INCLUDED
#define QEL_C_VOLUME_LIGHT_SCENE_NODE_H_INCLUDED

#include "scene/IVolumeLightSceneNode.h"

namespace qel
{
namespace scene
{
class IMesh;

class CVolumeLightSceneNode : public IVolumeLightSceneNode
{
public:
	CVolumeLightSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id, const u32 subdivU = 32,
		const u32 subdivV = 32, const video::SColor foot = video::SColor(51, 0, 230, 180),
		const video::SColor tail = video::SColor(0, 0, 0, 0),
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f));
	~CVolumeLightSceneNode() override;

	//! Registers for the transparent pass.
	void OnRegisterSceneNode() override;
	//! Draws the cone's buffer.
	void render() override;
	const core::aabbox3df& getBoundingBox() const override;
	video::SMaterial& getMaterial(u32 i) override;
	u32 getMaterialCount() const override { return 1; }
	ESceneNodeType getType() const override { return SceneNodeVolumeLight; }

	void setSubDivideU(const u32 inU) override;
	void setSubDivideV(const u32 inV) override;
	u32 getSubDivideU() const override { return SubdivideU; }
	u32 getSubDivideV() const override { return SubdivideV; }
	void setFootColor(const video::SColor inColor) override;
	void setTailColor(const video::SColor inColor) override;
	video::SColor getFootColor() const override { return FootColor; }
	video::SColor getTailColor() const override { return TailColor; }

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;
	ISceneNode* clone(ISceneNode* newParent = 0, ISceneManager* newManager = 0) override;

private:
	//! Builds the mesh again from the current values (the old one dropped).
	void constructLight();

	IMesh* Mesh;
	f32 LPDistance;
	u32 SubdivideU;
	u32 SubdivideV;
	video::SColor FootColor;
	video::SColor TailColor;
	core::vector3df LightDimensions;
};

} // end namespace scene
} // end namespace qel

#endif
