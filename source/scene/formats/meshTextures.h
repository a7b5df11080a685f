// Texture lookup of the binary mesh readers: file formats store texture names as their producer
// saw them (often absolute paths of another machine), so a name is tried in a few places.
#ifndef QEL_SCENE_MESH_TEXTURES_H_INCLUDED
#define QEL_SCENE_MESH_TEXTURES_H_INCLUDED

#include "io/IFileSystem.h"
#include "io/pathFunctions.h"
#include "scene/ISceneManager.h"
#include "video/IVideoDriver.h"

namespace qel
{
namespace scene
{

//! The folder part of a path with its trailing separator, or empty.
inline io::path folderOf(const io::path& file)
{
	const s32 slash = core::lastSeparator(file);
	return slash >= 0 ? file.subString(0, slash + 1) : io::path();
}

//! The texture named by a file, looked for in the folder a scene parameter gives (by its base
//! name), as given, beside the model and by its base name beside the model; null when none exists.
inline video::ITexture* findMeshTexture(ISceneManager* smgr, core::stringc name, const io::path& modelFile,
	const io::path& parameterFolder = io::path())
{
	video::IVideoDriver* driver = smgr ? smgr->getVideoDriver() : 0;
	io::IFileSystem* fs = smgr ? smgr->getFileSystem() : 0;
	name.trim(" \t\r\n");
	if (!driver || !fs || name.empty())
		return 0;
	name.replace('\\', '/');
	io::path base(name.c_str());
	core::stripDirectory(base);
	io::path folder = parameterFolder;
	if (!folder.empty() && folder.lastChar() != '/' && folder.lastChar() != '\\')
		folder += "/";
	const io::path here = folderOf(modelFile);
	const io::path candidates[] = {folder.empty() ? io::path() : folder + base, io::path(name.c_str()),
		here + io::path(name.c_str()), here + base};
	for (const io::path& c : candidates)
		if (!c.empty() && fs->fileExists(c))
			return driver->getTextureFromPath(c);
	return 0;
}

} // end namespace scene
} // end namespace qel

#endif
