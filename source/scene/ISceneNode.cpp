// Base behaviour of scene nodes: the tree, transformations, animation and attribute exchange.
#include "scene/ISceneNode.h"
#include "io/IAttributes.h"
#include "scene/ISceneManager.h"
#include "scene/ITriangleSelector.h"
#include <utility>
#include <vector>

namespace qel
{
namespace scene
{

ISceneNode::ISceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id, const core::vector3df& position,
	const core::vector3df& rotation, const core::vector3df& scale)
	: RelativePosition(position), RelativeRotation(rotation), RelativeScale(scale), Parent(0),
	  SceneManager(mgr), TriangleSelector(0), ID(id), AutomaticCulling(CullingBox), DebugDataVisible(DebugOff),
	  IsVisible(true), IsDebugObject(false), ChildWalks(0)
{
	if (parent)
		parent->addChild(this);
	updateAbsolutePosition();
}

ISceneNode::~ISceneNode()
{
	removeAll();
	for (ISceneNodeAnimator* a : Animators)
		a->drop();
	Animators.clear();
	if (TriangleSelector)
		TriangleSelector->drop();
}

namespace
{
// The children of every walk in progress on this thread, innermost walk on top: one shared stack
// instead of a copy per walk keeps a frame free of allocations.
thread_local std::vector<ISceneNode*> walkStack;
// Children removed from a parent during one of its walks, with that parent: released when the
// parent's walks have ended.
thread_local std::vector<std::pair<ISceneNode*, ISceneNode*>> releasesAfterWalk;
}

template <typename F>
void ISceneNode::forEachChild(F fn)
{
	if (Children.empty())
		return;
	// A child may remove itself or its siblings, or add nodes, while it runs. The walk visits the
	// children present at the call that are still children when their turn comes, in order.
	// Children removed meanwhile stay alive until the walk ends (releaseChild), so every entry of
	// the copy can be read, and no reference needs taking per child.
	const size_t base = walkStack.size();
	for (ISceneNode* child : Children)
		walkStack.push_back(child);
	const size_t end = walkStack.size();
	++ChildWalks;
	for (size_t i = base; i < end; ++i)
	{
		ISceneNode* child = walkStack[i];
		if (child->Parent == this)
			fn(child);
	}
	walkStack.resize(base);
	if (--ChildWalks == 0 && !releasesAfterWalk.empty())
	{
		std::vector<ISceneNode*> mine;
		size_t kept = 0;
		for (const auto& entry : releasesAfterWalk)
		{
			if (entry.first == this)
				mine.push_back(entry.second);
			else
				releasesAfterWalk[kept++] = entry;
		}
		releasesAfterWalk.resize(kept);
		for (ISceneNode* child : mine)
			child->drop();
	}
}

void ISceneNode::releaseChild(ISceneNode* child)
{
	if (ChildWalks)
		releasesAfterWalk.emplace_back(this, child);
	else
		child->drop();
}

void ISceneNode::OnRegisterSceneNode()
{
	if (IsVisible)
		forEachChild([](ISceneNode* child) { child->OnRegisterSceneNode(); });
}

void ISceneNode::OnAnimate(u32 timeMs)
{
	if (!IsVisible)
		return;
	// An animator may remove the node from the tree. Inside its parent's walk the parent keeps it
	// alive until the walk ends; called from anywhere else, the node holds itself.
	const bool holdSelf = !(Parent && Parent->ChildWalks);
	if (holdSelf)
		grab();
	runAnimators(timeMs);
	updateAbsolutePosition();
	animateChildren(timeMs);
	if (holdSelf)
		drop();
}

void ISceneNode::runAnimators(u32 timeMs)
{
	for (AnimatorList::Iterator it = Animators.begin(); it != Animators.end();)
	{
		// Advance first: the animator may remove itself.
		ISceneNodeAnimator* anim = *it;
		++it;
		anim->animateNode(this, timeMs);
	}
}

void ISceneNode::animateChildren(u32 timeMs)
{
	forEachChild([timeMs](ISceneNode* child) { child->OnAnimate(timeMs); });
}

core::matrix4 ISceneNode::getRelativeTransformation() const
{
	core::matrix4 mat;
	mat.setRotationDegrees(RelativeRotation);
	mat.setTranslation(RelativePosition);
	// Scale is multiplied on the right and so applies first: with scale 2 and position (5,0,0),
	// the point (1,0,0) lands at 7, not 12. A unit scale skips the multiplication.
	if (RelativeScale != core::vector3df(1.f, 1.f, 1.f))
	{
		core::matrix4 smat;
		smat.setScale(RelativeScale);
		mat *= smat;
	}
	return mat;
}

void ISceneNode::updateAbsolutePosition()
{
	// Reads the parent's stored matrix without recomputing it, so the parent must be updated
	// first. Children are not touched and keep their old placement until their own update.
	if (Parent)
		AbsoluteTransformation = Parent->getAbsoluteTransformation() * getRelativeTransformation();
	else
		AbsoluteTransformation = getRelativeTransformation();
}

void ISceneNode::addChild(ISceneNode* child)
{
	// An ancestor cannot become a child: the tree would close into a cycle.
	if (!child || child->isSelfOrAncestorOf(this))
		return;
	if (child->SceneManager != SceneManager)
		child->setSceneManager(SceneManager);
	// The order matters: remove() can release the old parent's reference, and if that was the last
	// one the child would be gone. No drop follows, as this reference now belongs to the Children
	// list.
	child->grab();
	child->remove();
	Children.pushBack(child);
	child->Parent = this;
}

bool ISceneNode::removeChild(ISceneNode* child)
{
	for (ChildList::Iterator it = Children.begin(); it != Children.end(); ++it)
	{
		if (*it == child)
		{
			child->Parent = 0;
			Children.erase(it);
			releaseChild(child);
			return true;
		}
	}
	return false;
}

void ISceneNode::removeAll()
{
	// Detach the list first so that a child's destructor sees a consistent tree.
	ChildList old;
	old.swap(Children);
	for (ISceneNode* child : old)
	{
		child->Parent = 0;
		releaseChild(child);
	}
}

void ISceneNode::addAnimator(ISceneNodeAnimator* animator)
{
	if (!animator)
		return;
	// Duplicates are accepted: an animator added twice is stored and grabbed twice, runs twice per
	// pass, and needs two removeAnimator() calls.
	Animators.pushBack(animator);
	animator->grab();
}

void ISceneNode::removeAnimator(ISceneNodeAnimator* animator)
{
	for (AnimatorList::Iterator it = Animators.begin(); it != Animators.end(); ++it)
	{
		if (*it == animator)
		{
			Animators.erase(it);
			animator->drop();
			return;
		}
	}
}

void ISceneNode::removeAnimators()
{
	AnimatorList old;
	// The node's list is already empty when the drops start, so an animator's destructor cannot
	// meet a half-cleared list.
	old.swap(Animators);
	for (ISceneNodeAnimator* a : old)
		a->drop();
}

video::SMaterial& ISceneNode::getMaterial(u32)
{
	// One object serves all nodes that use this default, so a change made through the reference
	// shows up for each of them.
	static video::SMaterial defaultMaterial;
	return defaultMaterial;
}

bool ISceneNode::isSelfOrAncestorOf(const ISceneNode* node) const
{
	// Climbs from the argument to its root. A node counts as its own ancestor, and null gives
	// false.
	for (; node; node = node->Parent)
		if (node == this)
			return true;
	return false;
}

void ISceneNode::setParent(ISceneNode* newParent)
{
	if (newParent && isSelfOrAncestorOf(newParent))
		return; // refused before anything changes, so the node is not left detached
	// Keeps the node alive between leaving the old parent and being grabbed by the new one. With a
	// null newParent and no other holder, the final drop destroys it.
	grab();
	remove();
	if (newParent)
		newParent->addChild(this);
	drop();
}

void ISceneNode::setTriangleSelector(ITriangleSelector* selector)
{
	// More than a shortcut: dropping the same selector before grabbing it again could destroy it.
	if (TriangleSelector == selector)
		return;
	if (TriangleSelector)
		TriangleSelector->drop();
	TriangleSelector = selector;
	if (TriangleSelector)
		TriangleSelector->grab();
}

void ISceneNode::setSceneManager(ISceneManager* newManager)
{
	SceneManager = newManager;
	for (ISceneNode* child : Children)
		child->setSceneManager(newManager);
}

void ISceneNode::cloneMembers(ISceneNode* toCopyFrom, ISceneManager* newManager)
{
	Name = toCopyFrom->Name;
	AbsoluteTransformation = toCopyFrom->AbsoluteTransformation;
	RelativePosition = toCopyFrom->RelativePosition;
	RelativeRotation = toCopyFrom->RelativeRotation;
	RelativeScale = toCopyFrom->RelativeScale;
	ID = toCopyFrom->ID;
	// The selector is shared by reference, not copied.
	setTriangleSelector(toCopyFrom->TriangleSelector);
	AutomaticCulling = toCopyFrom->AutomaticCulling;
	DebugDataVisible = toCopyFrom->DebugDataVisible;
	IsVisible = toCopyFrom->IsVisible;
	IsDebugObject = toCopyFrom->IsDebugObject;
	// Has to be set before the animators are cloned below, since createClone() receives it.
	SceneManager = newManager ? newManager : toCopyFrom->SceneManager;

	for (ISceneNode* child : toCopyFrom->Children)
		child->clone(this, newManager);

	for (ISceneNodeAnimator* anim : toCopyFrom->Animators)
	{
		ISceneNodeAnimator* copy = anim->createClone(this, SceneManager);
		if (copy)
		{
			addAnimator(copy);
			// addAnimator() took its own reference, so the one from creation is given back and the
			// list is the holder.
			copy->drop();
		}
	}
}

void ISceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	out->addString("Name", Name.c_str());
	out->addInt("Id", ID);
	out->addVector3d("Position", getPosition());
	out->addVector3d("Rotation", getRotation());
	out->addVector3d("Scale", getScale());
	out->addBool("Visible", IsVisible);
	out->addInt("AutomaticCulling", (s32)AutomaticCulling);
	out->addInt("DebugDataVisible", (s32)DebugDataVisible);
	out->addBool("IsDebugObject", IsDebugObject);
}

void ISceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!in)
		return;
	Name = in->getAttributeAsString("Name");
	ID = in->getAttributeAsInt("Id");
	setPosition(in->getAttributeAsVector3d("Position"));
	setRotation(in->getAttributeAsVector3d("Rotation"));
	setScale(in->getAttributeAsVector3d("Scale"));
	IsVisible = in->getAttributeAsBool("Visible");
	const s32 culling = in->getAttributeAsEnumeration("AutomaticCulling", CullingNames);
	// Accepts a name or a number: -1 means the text matched no culling name, so the value is read
	// as the integer that serializeAttributes() writes.
	AutomaticCulling = culling != -1 ? (u32)culling : (u32)in->getAttributeAsInt("AutomaticCulling");
	DebugDataVisible = (u32)in->getAttributeAsInt("DebugDataVisible");
	IsDebugObject = in->getAttributeAsBool("IsDebugObject");
	// Brings the absolute matrix in line with the values just read, without waiting for the next
	// OnAnimate().
	updateAbsolutePosition();
}

} // end namespace scene
} // end namespace qel
