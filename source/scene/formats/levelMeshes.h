// Steps shared by the readers of static level geometry (CSM, LMTS, MY3D, DMF): textures from
// pixels stored in the file, and the finished mesh.
#ifndef QEL_SCENE_LEVEL_MESHES_H_INCLUDED
#define QEL_SCENE_LEVEL_MESHES_H_INCLUDED

#include "io/pathFunctions.h"
#include "scene/IMeshManipulator.h"
#include "scene/ISceneManager.h"
#include "scene/SAnimatedMesh.h"
#include "scene/SMesh.h"
#include "scene/formats/meshFileChecks.h"
#include "video/SColor.h"
#include "video/IImage.h"
#include "video/IVideoDriver.h"
#include <vector>

namespace qel
{
namespace scene
{

//! A texture named name from width x height pixels of 8-bit R, G, B (and A when rgba) bytes;
//! null without a driver. The caller checked that the bytes are there.
inline video::ITexture* addEmbeddedTexture(video::IVideoDriver* driver, const io::path& name, u32 width, u32 height,
	const u8* bytes, bool rgba)
{
	if (!driver || !width || !height)
		return 0;
	const u32 step = rgba ? 4 : 3;
	std::vector<u32> pixels(static_cast<size_t>(width) * height);
	for (size_t i = 0; i < pixels.size(); ++i)
	{
		const u8* p = bytes + i * step;
		pixels[i] = video::SColor(rgba ? p[3] : 255, p[0], p[1], p[2]).color;
	}
	video::IImage* image = driver->createImageFromData(video::A8R8G8B8, core::dimension2du(width, height),
		pixels.data(), false, false);
	if (!image)
		return 0;
	video::ITexture* texture = driver->addTextureFromImage(name, image);
	image->drop();
	return texture;
}

//! The mesh with the boxes of its buffers and its own, smooth or flat normals when asked, as an
//! animated mesh of the type; the reference to mesh passes to the result. Null (with "<format>
//! file: no triangles" logged and the mesh released) when no buffer was made.
inline IAnimatedMesh* finishLevelMesh(SMesh* mesh, AnimatedMeshType type, ISceneManager* smgr, io::IReadFile* file,
	const c8* format, bool normals, bool smooth = false)
{
	if (!mesh->getMeshBufferCount())
	{
		logMeshFileFault(file, format, "no triangles");
		mesh->drop();
		return 0;
	}
	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
		mesh->getMeshBuffer(i)->recalculateBoundingBox();
	if (IMeshManipulator* m = normals && smgr ? smgr->getMeshManipulator() : 0)
		m->recalculateNormals(mesh, smooth, false);
	mesh->recalculateBoundingBox();
	SAnimatedMesh* animated = new SAnimatedMesh(mesh, type);
	mesh->drop();
	return animated;
}

} // end namespace scene
} // end namespace qel

#endif
