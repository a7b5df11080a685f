// The scene file writer.
#include "scene/CSceneWriter.h"
#include "scene/sceneFileElements.h"
#include "io/IAttributeExchangingObject.h"
#include "io/IAttributes.h"
#include "io/IFileSystem.h"
#include "io/IXMLWriter.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneManager.h"
#include "scene/ISceneNode.h"
#include "scene/ISceneNodeAnimator.h"
#include "scene/ISceneUserDataSerializer.h"
#include "video/IVideoDriver.h"

namespace qel
{
namespace scene
{

namespace
{

// Walks a scene tree depth first and writes it through an XML writer: writeScene opens the scene
// element, and writeNode and writeChildren call each other to nest one element per node. For the
// root and for each node written, writeContent puts out attributes, materials, animators and user
// data before any child element. A single attribute set, Store, serves node and animator
// attributes in turn, so it has to be cleared, filled and written out before its next use.
class SceneWriter
{
public:
	SceneWriter(ISceneManager* manager, io::IXMLWriter* writer, const io::path& currentPath,
		ISceneUserDataSerializer* serializer)
		: Manager(manager), Driver(manager->getVideoDriver()), Writer(writer), Serializer(serializer),
		  Store(manager->getFileSystem()->createAttributes(Driver))
	{
		if (!currentPath.empty())
		{
			// Readers take the directory part of the options' file name: name a file inside it.
			RelativeTo = currentPath;
			// "media" becomes "media/" while "media/" stays as it is; without the separator a
			// reader would take "media" for the file name and cut it off.
			if (RelativeTo.lastChar() != '/' && RelativeTo.lastChar() != '\\')
				RelativeTo.append('/');
			Options.Flags = io::ARWF_USE_RELATIVE_PATHS;
			// Filename points into the text of RelativeTo, so RelativeTo must not change from here
			// on, and a copied SceneWriter would still point into the object it was copied from. A
			// set Filename is also the sign by which writeContent decides to pass the options on.
			Options.Filename = RelativeTo.c_str();
		}
	}

	~SceneWriter() { Store->drop(); }

	//! The "qel_scene" element with the root's attributes and node or the root's children.
	void writeScene(ISceneNode* node)
	{
		ISceneNode* root = Manager->getRootSceneNode();
		Writer->openElement(SceneElementScene);
		Writer->writeLineBreak();
		// The root gets no node element of its own; its content sits directly in the scene
		// element.
		writeContent(root);
		if (node && node != root)
			writeNode(node);
		else
			writeChildren(root);
		Writer->closeElement(SceneElementScene);
		Writer->writeLineBreak();
		Writer->writeLineBreak();
	}

private:
	//! One "node" element with its subtree; debug objects are left out with their subtrees.
	void writeNode(ISceneNode* node)
	{
		if (node->isDebugObject())
			return;
		const c8* typeName = Manager->getSceneNodeTypeName(node->getType());
		// A kind no factory knows is written with an empty type, which readers skip.
		const core::stringw type(typeName ? typeName : "");
		Writer->openElement(SceneElementNode, false, SceneAttributeType, type.c_str());
		Writer->writeLineBreak();
		writeContent(node);
		writeChildren(node);
		Writer->closeElement(SceneElementNode);
		Writer->writeLineBreak();
		Writer->writeLineBreak();
	}

	void writeChildren(ISceneNode* node)
	{
		for (ISceneNode* child : node->getChildren())
			writeNode(child);
	}

	//! The attributes, materials, animators and user data of a node.
	void writeContent(ISceneNode* node)
	{
		Store->clear();
		node->serializeAttributes(Store, Options.Filename ? &Options : 0);
		// Added before the set is written, so the mark lands among the node's own attributes.
		if (node == Manager->getActiveCamera())
			Store->addBool(SceneAttributeActiveCamera, true);
		if (Store->getAttributeCount())
		{
			Store->write(Writer);
			Writer->writeLineBreak();
		}

		// The driver turns materials into attributes, so without one they are left out.
		if (node->getMaterialCount() && Driver)
		{
			Writer->openElement(SceneElementMaterials);
			Writer->writeLineBreak();
			for (u32 i = 0; i < node->getMaterialCount(); ++i)
			{
				io::IAttributes* material = Driver->createAttributesFromMaterial(node->getMaterial(i),
					Options.Filename ? &Options : 0);
				material->write(Writer);
				material->drop();
			}
			Writer->closeElement(SceneElementMaterials);
			Writer->writeLineBreak();
		}

		if (!node->getAnimators().empty())
		{
			Writer->openElement(SceneElementAnimators);
			Writer->writeLineBreak();
			for (ISceneNodeAnimator* animator : node->getAnimators())
			{
				// The node's attributes are already written, so the set is free again; the type
				// goes in ahead of what the animator adds.
				Store->clear();
				const c8* typeName = Manager->getAnimatorTypeName(animator->getType());
				Store->addString("Type", typeName ? typeName : "");
				animator->serializeAttributes(Store);
				Store->write(Writer);
			}
			Writer->closeElement(SceneElementAnimators);
			Writer->writeLineBreak();
		}

		// Null means no user data for this node; otherwise the set is dropped here once it is
		// written.
		io::IAttributes* userData = Serializer ? Serializer->createUserData(node) : 0;
		if (userData)
		{
			Writer->writeLineBreak();
			Writer->openElement(SceneElementUserData);
			Writer->writeLineBreak();
			userData->write(Writer);
			Writer->closeElement(SceneElementUserData);
			Writer->writeLineBreak();
			Writer->writeLineBreak();
			userData->drop();
		}
	}

	ISceneManager* Manager;
	video::IVideoDriver* Driver;
	io::IXMLWriter* Writer;
	ISceneUserDataSerializer* Serializer;
	io::IAttributes* Store;
	io::path RelativeTo;
	io::SAttributeReadWriteOptions Options;
};

} // end anonymous namespace

void writeSceneFile(ISceneManager* manager, io::IXMLWriter* writer, const io::path& currentPath,
	ISceneUserDataSerializer* userDataSerializer, ISceneNode* node)
{
	writer->writeHeader();
	// The temporary lives until the end of this statement, so its attribute set is released as
	// soon as the tree is written.
	SceneWriter(manager, writer, currentPath, userDataSerializer).writeScene(node);
}

} // end namespace scene
} // end namespace qel
