// Element and attribute names of the scene file, shared by its writer and its reader.
#ifndef QEL_SCENE_FILE_ELEMENTS_H_INCLUDED
#define QEL_SCENE_FILE_ELEMENTS_H_INCLUDED

#include "io/IAttributeExchangingObject.h"
#include "io/IFileSystem.h"

namespace qel
{
namespace scene
{

inline constexpr const wchar_t* SceneElementScene = L"qel_scene";
inline constexpr const wchar_t* SceneElementNode = L"node";
inline constexpr const wchar_t* SceneAttributeType = L"type";
inline constexpr const wchar_t* SceneElementAttributes = L"attributes";
inline constexpr const wchar_t* SceneElementMaterials = L"materials";
inline constexpr const wchar_t* SceneElementAnimators = L"animators";
inline constexpr const wchar_t* SceneElementUserData = L"userData";
//! Bool attribute the writer adds to the camera that was active.
inline constexpr const c8* SceneAttributeActiveCamera = "ActiveCamera";

//! A file name as a node writes it: relative to the scene file's folder when the options ask
//! for relative names, so that a scene folder can be moved.
inline io::path sceneFileName(io::IFileSystem* fs, const io::path& name, const io::SAttributeReadWriteOptions* options)
{
	if (!fs || name.empty() || !options || !(options->Flags & io::ARWF_USE_RELATIVE_PATHS) || !options->Filename)
		return name;
	return fs->makeRelativePath(name, fs->getDirectoryPart(options->Filename));
}

} // end namespace scene
} // end namespace qel

#endif
