// The scene file reader.
#include "scene/CSceneLoaderQel.h"
#include "io/IAttributes.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "io/pathFunctions.h"
#include "os/qelLog.h"
#include "scene/IMeshCache.h"
#include "scene/ISceneManager.h"
#include "scene/ISceneNode.h"
#include "scene/ISceneNodeAnimator.h"
#include "scene/ISceneUserDataSerializer.h"
#include "scene/sceneFileElements.h"
#include "video/IVideoDriver.h"

#include "scene/ICameraSceneNode.h"

#include <cwchar>

namespace qel
{
namespace scene
{
namespace
{

bool named(const io::IXMLReader* reader, const wchar_t* name)
{
	return std::wcscmp(reader->getNodeName(), name) == 0;
}

bool isElement(const io::IXMLReader* reader, const wchar_t* name)
{
	return reader->getNodeType() == io::NODE_ELEMENT && named(reader, name);
}

//! An element that ends a node's content.
bool isNodeEnd(const io::IXMLReader* reader)
{
	return reader->getNodeType() == io::NODE_ELEMENT_END
		&& (named(reader, SceneElementNode) || named(reader, SceneElementScene));
}

//! An element that opens a nested node.
bool isNodeStart(const io::IXMLReader* reader)
{
	return isElement(reader, SceneElementNode) || isElement(reader, SceneElementScene);
}

//! String attributes of node blocks that hold file names.
const c8* const FileNameAttributes[] = {"Mesh", "Heightmap"};

} // end anonymous namespace

CSceneLoaderQel::CSceneLoaderQel(ISceneManager* smgr, io::IFileSystem* fs)
	: SceneManager(smgr), FileSystem(fs), Serializer(0), SawScene(false)
{
	setDebugName("CSceneLoaderQel");
	if (FileSystem)
		FileSystem->grab();
}

CSceneLoaderQel::~CSceneLoaderQel()
{
	if (FileSystem)
		FileSystem->drop();
}

bool CSceneLoaderQel::isALoadableFileExtension(const io::path& filename) const
{
	return core::hasExtension(filename, "qel");
}

bool CSceneLoaderQel::isALoadableFileType(io::IReadFile*) const
{
	return true;
}

bool CSceneLoaderQel::loadScene(io::IReadFile* file, ISceneUserDataSerializer* userDataSerializer, ISceneNode* root)
{
	if (!file)
	{
		os::log("Unable to open scene file", LOG_ERROR);
		return false;
	}
	io::IXMLReader* reader = FileSystem ? FileSystem->createXmlReaderForFile(file) : 0;
	if (!reader)
	{
		os::log("Scene is not a valid XML file", file->getFileName(), LOG_ERROR);
		return false;
	}

	// Meshes loaded for the nodes must not add scene instances of their own.
	io::IAttributes* parameters = SceneManager->getParameters();
	const bool oldColladaInstances = parameters->getAttributeAsBool("COLLADA_CreateSceneInstances");
	parameters->setAttribute("COLLADA_CreateSceneInstances", false);

	Serializer = userDataSerializer;
	SceneDirectory = FileSystem->getDirectoryPart(FileSystem->makeAbsolutePath(file->getFileName()));
	SawScene = false;
	ActiveCamera = 0;
	// Only the scene elements are read: anything around them is not part of the scene.
	while (reader->readNext())
		if (isElement(reader, SceneElementScene))
			readSceneNode(reader, root, 0);
	Serializer = 0;
	// The camera the file marks as active wins over the last one created.
	if (ActiveCamera)
		SceneManager->setActiveCamera(ActiveCamera);
	ActiveCamera = 0;

	parameters->setAttribute("COLLADA_CreateSceneInstances", oldColladaInstances);
	reader->drop();
	// A document without the scene element is some other file, not an empty scene.
	if (!SawScene)
		os::log("Scene file has no qel_scene element", file->getFileName(), LOG_ERROR);
	return SawScene;
}

void CSceneLoaderQel::readSceneNode(io::IXMLReader* reader, ISceneNode* parent, u32 depth)
{
	ISceneNode* node = 0;
	SawScene = true;
	const bool sceneElement = isElement(reader, SceneElementScene);
	if (!parent && sceneElement)
		node = SceneManager->getRootSceneNode();
	else if (parent && isElement(reader, SceneElementNode))
	{
		const core::stringc typeName(reader->getAttributeValueOrEmpty(SceneAttributeType));
		node = SceneManager->addSceneNode(typeName.c_str(), parent);
		if (!node)
			os::log("Could not create scene node of unknown type", typeName.c_str(), LOG_INFORMATION);
	}
	else
		node = parent;

	// An element closed in its own tag has no content to read.
	const bool hasContent = !(isNodeStart(reader) && reader->isEmptyElement());
	while (hasContent && reader->readNext())
	{
		if (isNodeEnd(reader))
			break;
		if (reader->getNodeType() != io::NODE_ELEMENT)
			continue;

		if (named(reader, SceneElementAttributes))
		{
			io::IAttributes* attributes = readAttributes(reader);
			if (attributes && node)
			{
				resolveFileNames(attributes);
				node->deserializeAttributes(attributes);
				if (node->getType() == SceneNodeCamera && attributes->getAttributeAsBool(SceneAttributeActiveCamera))
					ActiveCamera = static_cast<ICameraSceneNode*>(node);
			}
			if (attributes)
				attributes->drop();
		}
		else if (named(reader, SceneElementMaterials))
		{
			video::IVideoDriver* driver = SceneManager->getVideoDriver();
			u32 i = 0;
			readBlocks(reader, SceneElementMaterials,
				[node, driver, &i](io::IAttributes* attributes)
				{
					// Extra blocks are ignored; missing ones leave the materials as they are.
					if (node && driver && i < node->getMaterialCount())
						driver->fillMaterialStructureFromAttributes(node->getMaterial(i), attributes);
					++i;
				});
		}
		else if (named(reader, SceneElementAnimators))
		{
			// The file's own block describes the node it is loaded into: its animators replace
			// those the node has, so loading a scene again after clear() gives the same scene
			// instead of one more set of root animators per load.
			if (sceneElement && node)
				node->removeAnimators();
			readBlocks(reader, SceneElementAnimators,
				[this, node](io::IAttributes* attributes)
				{
					if (!node)
						return;
					// Unknown animator kinds are skipped without a word.
					const core::stringc typeName = attributes->getAttributeAsString("Type");
					ISceneNodeAnimator* animator = SceneManager->createSceneNodeAnimator(typeName.c_str(), node);
					if (!animator)
						return;
					animator->deserializeAttributes(attributes);
					animator->drop();
				});
		}
		else if (named(reader, SceneElementUserData))
		{
			readBlocks(reader, SceneElementUserData,
				[this, node](io::IAttributes* attributes)
				{
					if (node && Serializer)
						Serializer->OnReadUserData(node, attributes);
				});
		}
		else if (isNodeStart(reader))
		{
			if (depth + 1 < MaxNodeDepth)
				readSceneNode(reader, node, depth + 1);
			else
			{
				os::log("Scene nodes nested too deeply, skipped a subtree", LOG_WARNING);
				skipSceneNode(reader);
			}
		}
		else
		{
			const core::stringc name(reader->getNodeName());
			os::log("Found unknown element in qelvanta scene file", name.c_str(), LOG_INFORMATION);
		}
	}

	if (node && Serializer)
		Serializer->OnCreateNode(node);
}

void CSceneLoaderQel::skipSceneNode(io::IXMLReader* reader)
{
	// Counted, not recursive: the nesting that brought us here may go on for the whole file.
	if (reader->isEmptyElement())
		return;
	u32 open = 1;
	while (open && reader->readNext())
	{
		if (isNodeEnd(reader))
			--open;
		else if (isNodeStart(reader) && !reader->isEmptyElement())
			++open;
	}
}

template <typename Handle>
void CSceneLoaderQel::readBlocks(io::IXMLReader* reader, const wchar_t* elementName, const Handle& handle)
{
	if (reader->isEmptyElement())
		return;
	while (reader->readNext())
	{
		if (reader->getNodeType() == io::NODE_ELEMENT_END && named(reader, elementName))
			break;
		if (!isElement(reader, SceneElementAttributes))
			continue;
		io::IAttributes* attributes = readAttributes(reader);
		if (attributes)
		{
			handle(attributes);
			attributes->drop();
		}
	}
}

io::IAttributes* CSceneLoaderQel::readAttributes(io::IXMLReader* reader)
{
	// Read without a driver, so texture names are kept as written and resolved below.
	io::IAttributes* attributes = FileSystem->createAttributes(0);
	// An empty element has no end tag: reading it would swallow the blocks that follow.
	if (!reader->isEmptyElement())
		attributes->read(reader, true, SceneElementAttributes);
	if (attributes->getAttributeCount() > MaxBlockEntries)
	{
		os::log("Scene file attribute block too large, ignored", LOG_WARNING);
		attributes->drop();
		return 0;
	}
	resolveTextures(attributes);
	return attributes;
}

io::path CSceneLoaderQel::resolveName(const io::path& name, const std::function<bool(const io::path&)>& isLoaded) const
{
	if (name.empty() || core::isPathSeparator(name[0]))
		return name;
	// Written relative to the scene file's folder: something already loaded under one of the
	// names wins, then a file beside the scene, then one from the current directory.
	const io::path inSceneDirectory = FileSystem->makeAbsolutePath(SceneDirectory + "/" + name);
	const io::path candidates[] = {name, inSceneDirectory,
		FileSystem->makeRelativePath(inSceneDirectory, FileSystem->getCurrentDirectory())};
	for (const io::path& candidate : candidates)
		if (isLoaded(candidate))
			return candidate;
	if (FileSystem->fileExists(inSceneDirectory))
		return inSceneDirectory;
	return name;
}

void CSceneLoaderQel::resolveFileNames(io::IAttributes* attributes) const
{
	IMeshCache* cache = SceneManager->getMeshCache();
	for (const c8* key : FileNameAttributes)
	{
		const s32 index = attributes->findAttribute(key);
		if (index < 0 || attributes->getAttributeType(index) != io::ATTR_STRING)
			continue;
		const io::path name = attributes->getAttributeAsString(index);
		const io::path resolved = resolveName(name, [cache](const io::path& n) { return cache->isMeshLoaded(n); });
		if (resolved != name)
			attributes->setAttribute(index, resolved.c_str());
	}
}

void CSceneLoaderQel::resolveTextures(io::IAttributes* attributes) const
{
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	for (u32 i = 0; i < attributes->getAttributeCount(); ++i)
	{
		if (attributes->getAttributeType((s32)i) != io::ATTR_TEXTURE)
			continue;
		const io::path name = attributes->getAttributeAsString((s32)i);
		// "0" is how a missing texture is written; it and an empty name mean none.
		video::ITexture* texture = 0;
		if (driver && !name.empty() && name != "0")
			texture = driver->getTextureFromPath(resolveName(name, [driver](const io::path& n) { return driver->findTexture(n) != 0; }));
		attributes->setAttribute((s32)i, texture, texture ? name : io::path());
	}
}

} // end namespace scene
} // end namespace qel
