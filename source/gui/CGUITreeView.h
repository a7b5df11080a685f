// The tree view control and its nodes.
#ifndef QEL_C_GUI_TREE_VIEW_H_INCLUDED
#define QEL_C_GUI_TREE_VIEW_H_INCLUDED

#include "gui/IGUITreeView.h"
#include "core/qelString.h"

namespace qel
{
namespace gui
{
class IGUIScrollBar;
class CGUITreeView;

//! A node; its children form a doubly linked list it owns (one reference each).
class CGUITreeViewNode : public IGUITreeViewNode
{
public:
	CGUITreeViewNode(CGUITreeView* owner, CGUITreeViewNode* parent);
	~CGUITreeViewNode() override;

	IGUITreeView* getOwner() const override;
	IGUITreeViewNode* getParent() const override { return Parent; }
	const wchar_t* getText() const override { return Text.c_str(); }
	void setText(const wchar_t* text) override;
	const wchar_t* getIcon() const override { return Icon.c_str(); }
	void setIcon(const wchar_t* icon) override;
	s32 getImageIndex() const override { return ImageIndex; }
	void setImageIndex(s32 imageIndex) override { ImageIndex = imageIndex; }
	s32 getSelectedImageIndex() const override { return SelectedImageIndex; }
	void setSelectedImageIndex(s32 imageIndex) override { SelectedImageIndex = imageIndex; }
	void* getData() const override { return Data; }
	void setData(void* data) override { Data = data; }
	u32 getChildCount() const override { return ChildCount; }
	void clearChildren() override;
	bool hasChildren() const override { return ChildCount > 0; }
	IGUITreeViewNode* addChildBack(const wchar_t* text, const wchar_t* icon = 0, s32 imageIndex = -1,
		s32 selectedImageIndex = -1, void* data = 0) override;
	IGUITreeViewNode* addChildFront(const wchar_t* text, const wchar_t* icon = 0, s32 imageIndex = -1,
		s32 selectedImageIndex = -1, void* data = 0) override;
	IGUITreeViewNode* insertChildAfter(IGUITreeViewNode* other, const wchar_t* text, const wchar_t* icon = 0,
		s32 imageIndex = -1, s32 selectedImageIndex = -1, void* data = 0) override;
	IGUITreeViewNode* insertChildBefore(IGUITreeViewNode* other, const wchar_t* text, const wchar_t* icon = 0,
		s32 imageIndex = -1, s32 selectedImageIndex = -1, void* data = 0) override;
	IGUITreeViewNode* getFirstChild() const override { return FirstChild; }
	IGUITreeViewNode* getLastChild() const override { return LastChild; }
	IGUITreeViewNode* getPrevSibling() const override { return Prev; }
	IGUITreeViewNode* getNextSibling() const override { return Next; }
	IGUITreeViewNode* getNextVisible() const override;
	bool deleteChild(IGUITreeViewNode* child) override;
	bool moveChildUp(IGUITreeViewNode* child) override;
	bool moveChildDown(IGUITreeViewNode* child) override;
	bool getExpanded() const override { return Expanded || !Parent; }
	void setExpanded(bool expanded) override;
	bool getSelected() const override;
	void setSelected(bool selected) override;
	bool isRoot() const override { return Owner && !Parent; }
	s32 getLevel() const override;
	bool isVisible() const override;

	//! The node drawn above this one, or null (the root is not drawn).
	CGUITreeViewNode* getPrevVisible() const;

private:
	friend class CGUITreeView;

	//! Whether child is one of this node's children.
	bool owns(const IGUITreeViewNode* child) const;
	CGUITreeViewNode* make(const wchar_t* text, const wchar_t* icon, s32 imageIndex, s32 selectedImageIndex,
		void* data);
	//! Links a new node in before next (at the end for null).
	void link(CGUITreeViewNode* node, CGUITreeViewNode* next);
	void unlink(CGUITreeViewNode* node);
	//! Cuts a deleted subtree off its tree: no owner, so the tree forgets what it pointed to.
	void detach();
	void changed();

	CGUITreeView* Owner;
	CGUITreeViewNode* Parent;
	CGUITreeViewNode* FirstChild;
	CGUITreeViewNode* LastChild;
	CGUITreeViewNode* Prev;
	CGUITreeViewNode* Next;
	u32 ChildCount;
	core::stringw Text;
	core::stringw Icon;
	s32 ImageIndex;
	s32 SelectedImageIndex;
	void* Data;
	bool Expanded;
};

class CGUITreeView : public IGUITreeView
{
public:
	CGUITreeView(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
		bool clip = true, bool drawBack = false, bool scrollBarVertical = true, bool scrollBarHorizontal = false);
	~CGUITreeView() override;

	IGUITreeViewNode* getRoot() const override { return Root; }
	IGUITreeViewNode* getSelected() const override { return Selected; }
	bool getLinesVisible() const override { return LinesVisible; }
	void setLinesVisible(bool visible) override { LinesVisible = visible; }
	void setIconFont(IGUIFont* font) override;
	void setImageList(IGUIImageList* imageList) override;
	IGUIImageList* getImageList() const override { return ImageList; }
	void setImageLeftOfIcon(bool leftOf) override { ImageLeftOfIcon = leftOf; }
	bool getImageLeftOfIcon() const override { return ImageLeftOfIcon; }
	IGUITreeViewNode* getLastEventNode() const override { return LastEventNode; }

	bool OnEvent(const SEvent& event) override;
	void draw() override;
	void updateAbsolutePosition() override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

	//! Height of a node's row and the indent of each level.
	s32 getItemHeight() const { return ItemHeight; }
	s32 getIndentWidth() const { return IndentWidth; }
	IGUIScrollBar* getVerticalScrollBar() const { return ScrollBarV; }
	IGUIScrollBar* getHorizontalScrollBar() const { return ScrollBarH; }
	//! The visible node whose row contains a screen point's height, or null.
	IGUITreeViewNode* getNodeAt(s32 y) const;

private:
	friend class CGUITreeViewNode;

	//! Node bookkeeping: selection, and forgetting nodes that leave the tree.
	void select(CGUITreeViewNode* node);
	void forget(CGUITreeViewNode* node);
	//! Sizes and scroll ranges after the nodes, the font or the size changed.
	void recalculate();
	IGUIFont* currentFont();
	core::rect<s32> clientArea() const;
	//! A user's selection of node: the events of the old and the new selection.
	void selectByUser(CGUITreeViewNode* node);
	//! A user's expanding or collapsing of node.
	void toggleByUser(CGUITreeViewNode* node);
	void scrollTo(CGUITreeViewNode* node);
	s32 rowOf(const CGUITreeViewNode* node) const;

	CGUITreeViewNode* Root;
	CGUITreeViewNode* Selected;
	CGUITreeViewNode* LastEventNode;
	//! The node under a press of the left button, and whether the press hit its expand box.
	CGUITreeViewNode* PressedNode;
	bool PressedOnBox;
	s32 ItemHeight;
	s32 IndentWidth;
	s32 TotalItemHeight;
	s32 TotalItemWidth;
	IGUIFont* Font;
	IGUIFont* IconFont;
	IGUIImageList* ImageList;
	IGUIScrollBar* ScrollBarV;
	IGUIScrollBar* ScrollBarH;
	bool Clip;
	bool DrawBack;
	bool LinesVisible;
	bool ImageLeftOfIcon;
	//! Set while the nodes are being drawn, so changes then only mark a later recalculation.
	bool Dirty;
};

} // end namespace gui
} // end namespace qel

#endif
