// Base of every scene node: relative and absolute transformation, children, animators,
// materials, culling and debug settings, attribute exchange and cloning.
#ifndef QEL_I_SCENE_NODE_H_INCLUDED
#define QEL_I_SCENE_NODE_H_INCLUDED

#include "core/aabbox3d.h"
#include "core/matrix4.h"
#include "core/qelList.h"
#include "core/qelString.h"
#include "io/IAttributeExchangingObject.h"
#include "scene/ECullingTypes.h"
#include "scene/EDebugSceneTypes.h"
#include "scene/ESceneNodeTypes.h"
#include "scene/ISceneNodeAnimator.h"
#include "video/EMaterialFlags.h"
#include "video/EMaterialTypes.h"
#include "video/SMaterial.h"

namespace qel
{
namespace video
{
class ITexture;
}
namespace scene
{
class ISceneManager;
class ITriangleSelector;

//! A node of the scene tree. The parent holds one reference to each child.
class ISceneNode : virtual public io::IAttributeExchangingObject
{
public:
	typedef core::list<ISceneNode*> ChildList;
	typedef core::list<ISceneNodeAnimator*> AnimatorList;

	//! Creates the node and, when a parent is given, appends it to the parent's children.
	ISceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f));

	//! Removes the children and releases animators and the triangle selector.
	~ISceneNode() override;

	//! Writes the base attributes: name, id, transformation, visibility, culling, debug flags.
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;

	//! Reads the base attributes and updates the absolute transformation.
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

	//! Lets visible nodes register for render passes; the base registers the children.
	virtual void OnRegisterSceneNode();

	//! Runs the animators, updates the absolute transformation, then animates the children.
	virtual void OnAnimate(u32 timeMs);

	//! Draws the node.
	virtual void render() = 0;

	//! The node's name.
	virtual const c8* getName() const { return Name.c_str(); }

	//! Renames the node.
	virtual void setName(const c8* name) { Name = name; }
	virtual void setName(const core::stringc& name) { Name = name; }

	//! The node-local bounding box.
	virtual const core::aabbox3df& getBoundingBox() const = 0;

	//! The local box transformed by the absolute transformation.
	virtual const core::aabbox3df getTransformedBoundingBox() const
	{
		core::aabbox3df box = getBoundingBox();
		AbsoluteTransformation.transformBoxEx(box);
		return box;
	}

	//! The transformation from node space to world space, as of the last update.
	virtual const core::matrix4& getAbsoluteTransformation() const { return AbsoluteTransformation; }

	//! Translation x rotation x scale of the relative position, rotation and scale.
	virtual core::matrix4 getRelativeTransformation() const;

	//! Whether the node itself is visible.
	virtual bool isVisible() const { return IsVisible; }

	//! Whether the node and all its ancestors are visible.
	virtual bool isTrulyVisible() const
	{
		if (!IsVisible)
			return false;
		return Parent ? Parent->isTrulyVisible() : true;
	}

	//! Shows or hides the node and its subtree.
	virtual void setVisible(bool isVisible) { IsVisible = isVisible; }

	//! The node's id (-1 by convention for none).
	virtual s32 getID() const { return ID; }
	virtual void setID(s32 id) { ID = id; }

	//! Makes child a child of this node, taking it from its old parent. Refuses null, the node
	//! itself and any ancestor of it (the tree stays free of cycles).
	virtual void addChild(ISceneNode* child);

	//! Removes a child; false if it is not a child of this node.
	virtual bool removeChild(ISceneNode* child);

	//! Removes every child.
	virtual void removeAll();

	//! Removes the node from its parent.
	virtual void remove()
	{
		if (Parent)
			Parent->removeChild(this);
	}

	//! Appends an animator (null is ignored).
	virtual void addAnimator(ISceneNodeAnimator* animator);

	//! Removes the first occurrence of an animator.
	virtual void removeAnimator(ISceneNodeAnimator* animator);

	//! Removes every animator.
	virtual void removeAnimators();

	//! Material i; the base has none and answers a shared default material.
	virtual video::SMaterial& getMaterial(u32 num);

	//! Number of materials.
	virtual u32 getMaterialCount() const { return 0; }

	//! Relative scale, rotation (degrees) and position; setting them takes effect at the next
	//! update of the absolute transformation.
	virtual const core::vector3df& getScale() const { return RelativeScale; }
	virtual void setScale(const core::vector3df& scale) { RelativeScale = scale; }
	virtual const core::vector3df& getRotation() const { return RelativeRotation; }
	virtual void setRotation(const core::vector3df& rotation) { RelativeRotation = rotation; }
	virtual const core::vector3df& getPosition() const { return RelativePosition; }
	virtual void setPosition(const core::vector3df& newpos) { RelativePosition = newpos; }

	//! Translation of the absolute transformation.
	virtual core::vector3df getAbsolutePosition() const { return AbsoluteTransformation.getTranslation(); }

	//! Sets the debug display bits (EDebugSceneType).
	virtual void setDebugDataVisible(u32 state) { DebugDataVisible = state; }

	//! Moves the node under another parent (null detaches it).
	virtual void setParent(ISceneNode* newParent);

	//! The triangle selector used for collision, or null.
	virtual ITriangleSelector* getTriangleSelector() const { return TriangleSelector; }
	virtual void setTriangleSelector(ITriangleSelector* selector);

	//! Recomputes the absolute transformation from the parent's current one.
	virtual void updateAbsolutePosition();

	//! The node kind's type code.
	virtual ESceneNodeType getType() const { return SceneNodeUnknown; }

	//! A copy of this node and its subtree under newParent (defaults: this node's parent and
	//! manager); null for kinds that cannot be cloned.
	virtual ISceneNode* clone(ISceneNode* newParent = 0, ISceneManager* newManager = 0)
	{
		(void)newParent;
		(void)newManager;
		return 0;
	}

	//! The scene manager the node belongs to (not owned).
	virtual ISceneManager* getSceneManager() const { return SceneManager; }

	//! The parent, or null.
	ISceneNode* getParent() const { return Parent; }

	//! The children in order.
	const ChildList& getChildren() const { return Children; }

	//! The animators in order.
	const AnimatorList& getAnimators() const { return Animators; }

	//! Culling bits (ECullingType).
	u32 getAutomaticCulling() const { return AutomaticCulling; }
	void setAutomaticCulling(u32 state) { AutomaticCulling = state; }

	//! The debug display bits.
	u32 isDebugDataVisible() const { return DebugDataVisible; }

	//! Marks the node as an editor helper.
	void setIsDebugObject(bool debugObject) { IsDebugObject = debugObject; }
	bool isDebugObject() const { return IsDebugObject; }

	//! Sets a flag on every material.
	void setMaterialFlag(video::MaterialFlag flag, bool newvalue)
	{
		for (u32 i = 0; i < getMaterialCount(); ++i)
			getMaterial(i).setFlag(flag, newvalue);
	}

	//! Sets the texture of one layer (0 to 3) on every material.
	void setMaterialTexture(u32 textureLayer, video::ITexture* texture)
	{
		if (textureLayer >= video::MaterialMaxTextures)
			return;
		for (u32 i = 0; i < getMaterialCount(); ++i)
			getMaterial(i).setTexture(textureLayer, texture);
	}

	//! Sets the type of every material.
	void setMaterialType(video::MaterialType newType)
	{
		for (u32 i = 0; i < getMaterialCount(); ++i)
			getMaterial(i).Type = newType;
	}

protected:
	//! Copies the base members of another node, clones its children under this node and clones
	//! its animators onto this node.
	void cloneMembers(ISceneNode* toCopyFrom, ISceneManager* newManager);

	//! Sets the scene manager of the node and of its whole subtree.
	void setSceneManager(ISceneManager* newManager);

	//! Defaults a clone's parent and manager to this node's.
	void resolveCloneTargets(ISceneNode*& newParent, ISceneManager*& newManager) const
	{
		if (!newParent)
			newParent = Parent;
		if (!newManager)
			newManager = SceneManager;
	}

	//! Gives up the creation reference of a clone when a parent holds it.
	static ISceneNode* finishClone(ISceneNode* clone, ISceneNode* newParent)
	{
		if (newParent)
			clone->drop();
		return clone;
	}

	core::stringc Name;
	core::matrix4 AbsoluteTransformation;
	core::vector3df RelativePosition;
	core::vector3df RelativeRotation;
	core::vector3df RelativeScale;
	ISceneNode* Parent;
	ChildList Children;
	AnimatorList Animators;
	ISceneManager* SceneManager;
	ITriangleSelector* TriangleSelector;
	s32 ID;
	u32 AutomaticCulling;
	u32 DebugDataVisible;
	bool IsVisible;
	bool IsDebugObject;

	//! The two steps of OnAnimate around the node's own update: its animators (each may remove
	//! itself or the node, which the caller holds), then the children present at the call.
	void runAnimators(u32 timeMs);
	void animateChildren(u32 timeMs);

private:
	//! Whether node is this node or lies in its subtree.
	bool isSelfOrAncestorOf(const ISceneNode* node) const;

	//! Gives up the reference held on a removed child; during a walk over the children the
	//! release waits until the walk ends, so the walk's copy of the list never holds a freed node.
	void releaseChild(ISceneNode* child);

	//! Walks over this node's children in progress (they nest when a child's call walks again).
	u32 ChildWalks;

	//! Runs fn on each child present at the call, each held by a reference while it runs, and
	//! skips children that an earlier call took away from this node.
	template <typename F>
	void forEachChild(F fn);
};

} // end namespace scene
} // end namespace qel

#endif
