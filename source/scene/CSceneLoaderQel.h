// Reader of the engine's own scene files (".qel"): recreates nodes and animators by type name
// through the factories and lets them read their attribute blocks.
#ifndef QEL_C_SCENE_LOADER_QEL_H_INCLUDED
#define QEL_C_SCENE_LOADER_QEL_H_INCLUDED

#include "io/IXMLReader.h"
#include "scene/ISceneLoader.h"

#include <functional>

namespace qel
{
namespace io
{
class IAttributes;
class IFileSystem;
}
namespace scene
{
class ICameraSceneNode;
class ISceneManager;

class CSceneLoaderQel : public ISceneLoader
{
public:
	//! The manager is not held (it owns the loader); the file system is.
	CSceneLoaderQel(ISceneManager* smgr, io::IFileSystem* fs);
	~CSceneLoaderQel() override;

	//! True for names ending in ".qel", any case.
	bool isALoadableFileExtension(const io::path& filename) const override;
	//! Always true: the content is checked while reading.
	bool isALoadableFileType(io::IReadFile* file) const override;
	//! False for files that are no XML or have no "qel_scene" element.
	bool loadScene(io::IReadFile* file, ISceneUserDataSerializer* userDataSerializer = 0,
		ISceneNode* root = 0) override;

	//! Nodes nested deeper than this are skipped with their subtrees.
	static constexpr u32 MaxNodeDepth = 256;
	//! Attribute blocks with more entries than this are ignored.
	static constexpr u32 MaxBlockEntries = 16384;

private:
	//! Reads the element the reader stands on (a "node" or "qel_scene") below parent.
	void readSceneNode(io::IXMLReader* reader, ISceneNode* parent, u32 depth);
	//! Reads past the end of the element the reader stands on, without creating anything.
	void skipSceneNode(io::IXMLReader* reader);
	//! Calls handle with each "attributes" block until the end of the element elementName.
	template <typename Handle>
	void readBlocks(io::IXMLReader* reader, const wchar_t* elementName, const Handle& handle);
	//! The "attributes" block the reader stands on, or null when it is too large.
	io::IAttributes* readAttributes(io::IXMLReader* reader);
	//! Points relative mesh and heightmap names of a node block at the scene file's folder.
	void resolveFileNames(io::IAttributes* attributes) const;
	//! Gives every texture of a block its texture, names resolved like file names; "0" and
	//! empty names mean no texture.
	void resolveTextures(io::IAttributes* attributes) const;
	//! A relative name written by the scene writer as the reader finds it.
	io::path resolveName(const io::path& name, const std::function<bool(const io::path&)>& isLoaded) const;

	//! Not owned.
	ISceneManager* SceneManager;
	io::IFileSystem* FileSystem;

	// State of the load in progress.
	ISceneUserDataSerializer* Serializer;
	io::path SceneDirectory;
	bool SawScene;
	ICameraSceneNode* ActiveCamera = 0;
};

} // end namespace scene
} // end namespace qel

#endif
