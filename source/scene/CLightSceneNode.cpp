// The light node.
#include "scene/CLightSceneNode.h"
#include "io/IAttributes.h"
#include "scene/ISceneManager.h"
#include "video/IVideoDriver.h"

namespace qel
{
namespace scene
{

// Keeps one light record in step with a scene node and feeds it to the video driver. Registration
// refreshes the values derived from the node's transformation and queues the node for the light
// pass; render() then adds the light to the driver and remembers the index it gets back.
// setVisible() needs that index to switch the driver's light, so before the first render it
// changes only the node's own visibility.
CLightSceneNode::CLightSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id, const core::vector3df& position,
	video::SColorf color, f32 radius)
	: ILightSceneNode(parent, mgr, id, position), DriverLightIndex(-1), LightIsOn(true)
{
	LightData.DiffuseColor = color;
	// Highlights lean towards white: 70 % of the colour, 30 % white.
	LightData.SpecularColor = color.getInterpolated(video::SColorf(1.f, 1.f, 1.f, 1.f), 0.7f);
	// Fills in the attenuation and the box too, so it must come after the base constructor has set
	// up the node.
	setRadius(radius);
}

void CLightSceneNode::OnRegisterSceneNode()
{
	// Refreshed before the node is queued, so that render() passes on the direction and position
	// of the current absolute transformation.
	recalculate();
	if (IsVisible)
		SceneManager->registerNodeForRendering(this, PassLight);
	ISceneNode::OnRegisterSceneNode();
}

void CLightSceneNode::render()
{
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	if (!driver)
		return;

	if (DebugDataVisible & DebugBoundingBox)
	{
		driver->setTransform(video::TransformState::World, AbsoluteTransformation);
		video::SMaterial m;
		m.Lighting = false;
		driver->setMaterial(m);
		const video::SColor color = LightData.DiffuseColor.toSColor();
		if (LightData.Type == video::LightType::Directional)
			driver->draw3DLine(core::vector3df(0.f, 0.f, 0.f), LightData.Direction * LightData.Radius, color);
		else
			driver->draw3DBox(Box, color);
	}

	// The index must be stored before setVisible() runs, because that call applies the remembered
	// on/off state to the light just added.
	DriverLightIndex = driver->addDynamicLight(LightData);
	setVisible(LightIsOn);
}

void CLightSceneNode::setVisible(bool isVisible)
{
	// Node visibility changes even when there is no driver light to switch; LightIsOn follows only
	// once an index exists.
	ISceneNode::setVisible(isVisible);
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
	if (DriverLightIndex < 0 || !driver)
		return;
	LightIsOn = isVisible;
	driver->turnLightOn(DriverLightIndex, LightIsOn);
}

void CLightSceneNode::setRadius(f32 radius)
{
	LightData.Radius = radius;
	// Purely linear attenuation: a radius of 100 gives (0, 0.01, 0). Any attenuation set earlier
	// is overwritten.
	LightData.Attenuation = core::vector3df(0.f, 1.f / radius, 0.f);
	recalculate();
}

void CLightSceneNode::recalculate()
{
	switch (LightData.Type)
	{
	case video::LightType::Spot:
	case video::LightType::Directional:
		// Restarts from +Z each time, so rotations do not pile up over repeated calls.
		LightData.Direction = core::vector3df(0.f, 0.f, 1.f);
		getAbsoluteTransformation().rotateVect(LightData.Direction);
		LightData.Direction.normalize();
		break;
	default:
		break;
	}
	if (LightData.Type == video::LightType::Directional)
	{
		Box.reset(0, 0, 0);
		setAutomaticCulling(CullingOff);
		return;
	}
	// Half the squared radius is the half-extent of the box: a radius of 10 gives edges at -50 and
	// 50.
	const f32 r = LightData.Radius * LightData.Radius * 0.5f;
	Box.MaxEdge.set(r, r, r);
	Box.MinEdge.set(-r, -r, -r);
	setAutomaticCulling(CullingOff);
	LightData.Position = getAbsolutePosition();
}

void CLightSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	ISceneNode::serializeAttributes(out, options);
	if (!out)
		return;
	out->addColorf("AmbientColor", LightData.AmbientColor);
	out->addColorf("DiffuseColor", LightData.DiffuseColor);
	out->addColorf("SpecularColor", LightData.SpecularColor);
	out->addVector3d("Attenuation", LightData.Attenuation);
	out->addFloat("Radius", LightData.Radius);
	out->addFloat("OuterCone", LightData.OuterCone);
	out->addFloat("InnerCone", LightData.InnerCone);
	out->addFloat("Falloff", LightData.Falloff);
	out->addBool("CastShadows", LightData.CastShadows);
	out->addEnum("LightType", (s32)LightData.Type, video::LightTypeNames);
}

void CLightSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	LightData.AmbientColor = in->getAttributeAsColorf("AmbientColor");
	LightData.DiffuseColor = in->getAttributeAsColorf("DiffuseColor");
	LightData.SpecularColor = in->getAttributeAsColorf("SpecularColor");
	if (in->existsAttribute("Attenuation"))
		LightData.Attenuation = in->getAttributeAsVector3d("Attenuation");
	// Written directly, because setRadius() would replace the attenuation just read.
	LightData.Radius = in->getAttributeAsFloat("Radius");
	if (in->existsAttribute("OuterCone"))
		LightData.OuterCone = in->getAttributeAsFloat("OuterCone");
	if (in->existsAttribute("InnerCone"))
		LightData.InnerCone = in->getAttributeAsFloat("InnerCone");
	if (in->existsAttribute("Falloff"))
		LightData.Falloff = in->getAttributeAsFloat("Falloff");
	LightData.CastShadows = in->getAttributeAsBool("CastShadows");
	const s32 type = in->getAttributeAsEnumeration("LightType", video::LightTypeNames);
	// A negative result means no known type name was found; the current type then stays.
	if (type >= 0)
		LightData.Type = (video::LightType)type;
	recalculate();
	ISceneNode::deserializeAttributes(in, options);
}

ISceneNode* CLightSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager)
{
	resolveCloneTargets(newParent, newManager);
	CLightSceneNode* nb = new CLightSceneNode(newParent, newManager, ID, RelativePosition, LightData.DiffuseColor,
		LightData.Radius);
	nb->cloneMembers(this, newManager);
	// The constructor derived specular colour and attenuation afresh, so the whole record is
	// copied over them. The driver index is not copied: the clone gets its own when it renders.
	nb->LightData = LightData;
	nb->Box = Box;
	return finishClone(nb, newParent);
}

} // end namespace scene
} // end namespace qel
