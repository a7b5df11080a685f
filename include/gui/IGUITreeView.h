// A tree of nodes with texts, icons and images; nodes expand and collapse, one may be selected.
#ifndef QEL_I_GUI_TREE_VIEW_H_INCLUDED
#define QEL_I_GUI_TREE_VIEW_H_INCLUDED

#include "gui/IGUIElement.h"

namespace qel
{
namespace gui
{
class IGUIFont;
class IGUIImageList;
class IGUITreeView;

//! A node of a tree view. A node owns its children; the tree view owns its root. Nodes handed
//! out carry no reference for the caller.
class IGUITreeViewNode : public virtual IReferenceCounted
{
public:
	//! The tree view the node belongs to; null once it was deleted from its tree.
	virtual IGUITreeView* getOwner() const = 0;
	//! Null for the root and for a deleted node.
	virtual IGUITreeViewNode* getParent() const = 0;
	virtual const wchar_t* getText() const = 0;
	virtual void setText(const wchar_t* text) = 0;
	//! A text drawn with the tree view's icon font before the node's text.
	virtual const wchar_t* getIcon() const = 0;
	virtual void setIcon(const wchar_t* icon) = 0;
	//! The image list's image drawn for the node, -1 for none.
	virtual s32 getImageIndex() const = 0;
	virtual void setImageIndex(s32 imageIndex) = 0;
	//! The image drawn while the node is selected, -1 for the usual one.
	virtual s32 getSelectedImageIndex() const = 0;
	virtual void setSelectedImageIndex(s32 imageIndex) = 0;
	//! A pointer the host keeps with the node; the tree never uses it.
	virtual void* getData() const = 0;
	virtual void setData(void* data) = 0;
	virtual u32 getChildCount() const = 0;
	//! Deletes every child and its subtree.
	virtual void clearChildren() = 0;
	virtual bool hasChildren() const = 0;
	//! A new last child.
	virtual IGUITreeViewNode* addChildBack(const wchar_t* text, const wchar_t* icon = 0, s32 imageIndex = -1,
		s32 selectedImageIndex = -1, void* data = 0) = 0;
	//! A new first child.
	virtual IGUITreeViewNode* addChildFront(const wchar_t* text, const wchar_t* icon = 0, s32 imageIndex = -1,
		s32 selectedImageIndex = -1, void* data = 0) = 0;
	//! A new child after (before) other; null when other is not a child of this node.
	virtual IGUITreeViewNode* insertChildAfter(IGUITreeViewNode* other, const wchar_t* text, const wchar_t* icon = 0,
		s32 imageIndex = -1, s32 selectedImageIndex = -1, void* data = 0) = 0;
	virtual IGUITreeViewNode* insertChildBefore(IGUITreeViewNode* other, const wchar_t* text,
		const wchar_t* icon = 0, s32 imageIndex = -1, s32 selectedImageIndex = -1, void* data = 0) = 0;
	virtual IGUITreeViewNode* getFirstChild() const = 0;
	virtual IGUITreeViewNode* getLastChild() const = 0;
	virtual IGUITreeViewNode* getPrevSibling() const = 0;
	virtual IGUITreeViewNode* getNextSibling() const = 0;
	//! The node drawn below this one (its first child when expanded, else the next sibling of it
	//! or of an ancestor), or null.
	virtual IGUITreeViewNode* getNextVisible() const = 0;
	//! Deletes a child and its subtree; false when it is not a child of this node.
	virtual bool deleteChild(IGUITreeViewNode* child) = 0;
	//! Moves a child one place towards the front (back); false when it cannot move.
	virtual bool moveChildUp(IGUITreeViewNode* child) = 0;
	virtual bool moveChildDown(IGUITreeViewNode* child) = 0;
	//! Whether the children are shown; the root is always expanded.
	virtual bool getExpanded() const = 0;
	virtual void setExpanded(bool expanded) = 0;
	virtual bool getSelected() const = 0;
	//! Selects the node in its tree (or deselects it); the root cannot be selected.
	virtual void setSelected(bool selected) = 0;
	virtual bool isRoot() const = 0;
	//! 0 for the root, 1 for its children and so on.
	virtual s32 getLevel() const = 0;
	//! Whether every ancestor is expanded.
	virtual bool isVisible() const = 0;
};

class IGUITreeView : public IGUIElement
{
public:
	IGUITreeView(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_TREE_VIEW, environment, parent, id, rectangle)
	{
	}

	//! The invisible root; its children are the top level.
	virtual IGUITreeViewNode* getRoot() const = 0;
	//! The selected node, or null.
	virtual IGUITreeViewNode* getSelected() const = 0;
	//! Whether lines join the nodes to their parents.
	virtual bool getLinesVisible() const = 0;
	virtual void setLinesVisible(bool visible) = 0;
	//! The font the nodes' icons are drawn with (held); null draws no icons.
	virtual void setIconFont(IGUIFont* font) = 0;
	//! The images of the nodes (held).
	virtual void setImageList(IGUIImageList* imageList) = 0;
	virtual IGUIImageList* getImageList() const = 0;
	//! Whether the image comes before the icon.
	virtual void setImageLeftOfIcon(bool leftOf) = 0;
	virtual bool getImageLeftOfIcon() const = 0;
	//! The node the last GUI_TREEVIEW_* event was about, or null.
	virtual IGUITreeViewNode* getLastEventNode() const = 0;
};

} // end namespace gui
} // end namespace qel

#endif
