// The sky box: face geometry, drawing around the camera, clone.
#include "scene/CSkyBoxSceneNode.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneManager.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

namespace qel
{
namespace scene
{
namespace
{
//! Per face: the four corner positions and the normal, in material order.
struct SFace
{
	// The corners run around the face's edge, so a four-vertex fan covers it with triangles 0-1-2
	// and 0-2-3.
	f32 Corners[4][3];
	// Points into the box, towards the camera at its centre.
	f32 Normal[3];
};
// A row's position here is also its material number and decides its vertex block, so the rows
// can't be reordered alone.
const SFace Faces[6] = {
	{{{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}}, {0, 0, 1}},  // front
	{{{1, -1, -1}, {1, -1, 1}, {1, 1, 1}, {1, 1, -1}}, {-1, 0, 0}},     // left
	{{{1, -1, 1}, {-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}}, {0, 0, -1}},     // back
	{{{-1, -1, 1}, {-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}}, {1, 0, 0}},  // right
	{{{1, 1, -1}, {1, 1, 1}, {-1, 1, 1}, {-1, 1, -1}}, {0, -1, 0}},     // top
	{{{1, -1, 1}, {1, -1, -1}, {-1, -1, -1}, {-1, -1, 1}}, {0, 1, 0}}}; // bottom
}

CSkyBoxSceneNode::CSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left,
	video::ITexture* right, video::ITexture* front, video::ITexture* back, ISceneNode* parent, ISceneManager* mgr,
	s32 id)
	: ISceneNode(parent, mgr, id), Box(0, 0, 0, 0, 0, 0)
{
	// Box stays a point at the origin and says nothing about where the faces are drawn, so it
	// can't be used for culling.
	setAutomaticCulling(CullingOff);
	for (u16 i = 0; i < 4; ++i)
		Indices[i] = i;

	video::SMaterial mat;
	mat.Lighting = false;
	// With no depth test and no depth writes, whatever is drawn later covers the sky, however near
	// its faces are.
	mat.ZBuffer = video::DepthFunction::Off;
	mat.ZWriteEnable = false;
	mat.AntiAliasing = 0;
	mat.Layers[0].TextureWrapU = video::TextureClamp::ClampToEdge;
	mat.Layers[0].TextureWrapV = video::TextureClamp::ClampToEdge;

	// Texture coordinates stay half a texel (of a 1.5 wide texel) inside the edges, so that
	// filtering never samples the neighbouring face's border. A texture without a size counts as none.
	video::ITexture* const textures[6] = {front, left, back, right, top, bottom};
	// The first texture with a width sets the inset for all six faces. A width of 256 gives 1 /
	// 384, about 0.0026, so coordinates run from 0.0026 to 0.9974. If none has a width, the inset
	// stays 0 and they run from 0 to 1.
	f32 onePixel = 0.f;
	for (video::ITexture* tex : {front, left, back, right, top, bottom})
		if (tex && tex->getSize().Width)
		{
			onePixel = 1.f / (tex->getSize().Width * 1.5f);
			break;
		}
	const f32 p = onePixel;
	const f32 t = 1.f - onePixel;
	const f32 sideCoords[4][2] = {{t, t}, {p, t}, {p, p}, {t, p}};
	// The side coordinates turned by half a turn, for the bottom face only.
	const f32 bottomCoords[4][2] = {{p, p}, {t, p}, {t, t}, {p, t}};

	// f picks the face row, the texture, the material and the vertex block together: f = 4 is the
	// top, with textures[4] and vertices 16 to 19.
	for (u32 f = 0; f < 6; ++f)
	{
		Material[f] = mat;
		Material[f].setTexture(0, textures[f]);
		const f32(*coords)[2] = f == 5 ? bottomCoords : sideCoords;
		const core::vector3df normal(Faces[f].Normal[0], Faces[f].Normal[1], Faces[f].Normal[2]);
		for (u32 c = 0; c < 4; ++c)
			Vertices[f * 4 + c] = video::S3DVertex(Faces[f].Corners[c][0], Faces[f].Corners[c][1],
				Faces[f].Corners[c][2], normal.X, normal.Y, normal.Z, video::SColor(255, 255, 255, 255), coords[c][0],
				coords[c][1]);
	}
}

void CSkyBoxSceneNode::OnRegisterSceneNode()
{
	if (IsVisible)
		SceneManager->registerNodeForRendering(this, PassSkyBox);
	// Called for a hidden node too; visibility only decides the entry in the sky-box pass above.
	ISceneNode::OnRegisterSceneNode();
}

void CSkyBoxSceneNode::render()
{
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	ICameraSceneNode* camera = SceneManager->getActiveCamera();
	if (!driver || !camera)
		return;

	if (camera->isOrthogonal())
	{
		// Only the face the camera looks at, stretched over the whole target.
		core::vector3df view = camera->getTarget() - camera->getAbsolutePosition();
		// The largest component of the view direction picks the face. On a tie X goes before Y,
		// and Y before Z.
		view.normalize();
		const core::vector3df a(core::abs_(view.X), core::abs_(view.Y), core::abs_(view.Z));
		u32 face;
		if (a.X >= a.Y && a.X >= a.Z)
			face = view.X > 0 ? 0 : 2;
		else if (a.Y >= a.Z)
			face = view.Y > 0 ? 4 : 5;
		else
			face = view.Z > 0 ? 1 : 3;

		// Read from the material, not from a constructor argument, so a texture replaced through
		// getMaterial is the one shown.
		video::ITexture* tex = Material[face].getTexture(0);
		if (!tex)
			return;
		const core::dimension2du& target = driver->getCurrentRenderTargetSize();
		const core::rect<s32> dest(core::vector2d<s32>(-1, 0),
			core::dimension2d<s32>((s32)target.Width, (s32)target.Height));
		const core::rect<s32> source(core::vector2d<s32>(0, 0),
			core::dimension2d<s32>((s32)tex->getSize().Width, (s32)tex->getSize().Height));
		driver->draw2DImageColors(tex, dest, source, 0, 0, false);
		return;
	}

	// Centred on the camera, halfway between its near and far planes.
	core::matrix4 translate(AbsoluteTransformation);
	// Replaces the node's own position but keeps the rest of its transformation, so the walls
	// never come closer as the camera moves while the node can still turn the sky.
	translate.setTranslation(camera->getAbsolutePosition());
	// Near 1 and far 3000 give 1500.5. The corners of an unscaled node are then about 2599 away
	// (1500.5 times the square root of 3), still inside the far plane.
	const f32 viewDistance = (camera->getNearValue() + camera->getFarValue()) * 0.5f;
	core::matrix4 scale;
	scale.setScale(core::vector3df(viewDistance, viewDistance, viewDistance));
	// The unit cube has to be scaled before it is moved, or the camera's position would be
	// multiplied by viewDistance as well.
	driver->setTransform(video::TransformState::World, translate * scale);

	for (u32 f = 0; f < 6; ++f)
	{
		driver->setMaterial(Material[f]);
		// Passing the address of the face's first vertex lets all faces share the indices 0 to 3;
		// the 4 and 2 are its vertex and triangle counts.
		driver->drawIndexedTriangleFan(&Vertices[f * 4], 4, Indices, 2);
	}
}

video::SMaterial& CSkyBoxSceneNode::getMaterial(u32 i)
{
	return i < 6 ? Material[i] : ISceneNode::getMaterial(i);
}

ISceneNode* CSkyBoxSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager)
{
	resolveCloneTargets(newParent, newManager);
	CSkyBoxSceneNode* nb = new CSkyBoxSceneNode(0, 0, 0, 0, 0, 0, newParent, newManager, ID);
	nb->cloneMembers(this, newManager);
	// The clone was built without textures, so these copies bring them, along with any flags
	// changed since construction.
	for (u32 i = 0; i < 6; ++i)
		nb->Material[i] = Material[i];
	return finishClone(nb, newParent);
}

} // end namespace scene
} // end namespace qel
