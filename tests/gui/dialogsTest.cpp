// The file-open dialog over virtual (archive) and native listings, and the mesh viewer's drawing
// state, driven through the environment's events.
#include "controlSupport.h"
#include "gui/CGUIFileOpenDialog.h"
#include "gui/CGUIMeshViewer.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIEditBox.h"
#include "gui/IGUIStaticText.h"
#include "gui/IGUIListBox.h"
#include "gui/IGUIScrollBar.h"
#include "io/IAttributes.h"
#include "io/IFileList.h"
#include "scene/IAnimatedMesh.h"
#include "scene/SMesh.h"
#include "scene/CMeshBuffer.h"
#include "support/tempFolder.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace qel;
using namespace qel::gui;
using video::CRecordingDriver;

namespace
{

struct FileDialogs : testing::Test, guitest::ControlFixture
{
	FileDialogs()
	{
		char* here = getcwd(nullptr, 0);
		StartCwd = here ? here : "";
		free(here);
	}
	~FileDialogs() override
	{
		// the native current directory belongs to the whole test program
		if (chdir(StartCwd.c_str()) != 0)
			ADD_FAILURE() << "cannot return to " << StartCwd;
	}

	CGUIFileOpenDialog* open(bool restore = false, const c8* start = 0, bool modal = false)
	{
		return static_cast<CGUIFileOpenDialog*>(env->addFileOpenDialog(L"Open", modal, parent, 7, restore, start));
	}

	//! The list's texts, in order.
	static std::vector<std::wstring> items(CGUIFileOpenDialog* d)
	{
		std::vector<std::wstring> out;
		for (u32 i = 0; i < d->getListBox()->getItemCount(); ++i)
			out.push_back(d->getListBox()->getListItem(i));
		return out;
	}

	static s32 indexOf(CGUIFileOpenDialog* d, const wchar_t* name)
	{
		for (u32 i = 0; i < d->getListBox()->getItemCount(); ++i)
			if (std::wstring(d->getListBox()->getListItem(i)) == name)
				return (s32)i;
		return -1;
	}

	//! Selects an entry with the arrow keys, as a user would.
	void choose(CGUIFileOpenDialog* d, const wchar_t* name)
	{
		const s32 i = indexOf(d, name);
		ASSERT_GE(i, 0) << "no entry named so";
		IGUIListBox* list = d->getListBox();
		env->setFocus(list);
		list->setSelected(i == 0 ? 1 : i - 1);
		key(i == 0 ? KEY_UP : KEY_DOWN);
		ASSERT_EQ(list->getSelected(), i);
	}

	//! Selects the selected entry again (return released on the list).
	void again(CGUIFileOpenDialog* d)
	{
		env->setFocus(d->getListBox());
		keyUp(KEY_RETURN);
	}

	void press(IGUIButton* b)
	{
		const core::recti r = b->getAbsolutePosition();
		click(r.getCenter().X, r.getCenter().Y);
	}

	bool isOpen(IGUIElement* d) const
	{
		for (IGUIElement* e : parent->getChildList())
			if (e == d)
				return true;
		return false;
	}

	std::string StartCwd;
};

TEST_F(FileDialogs, AMountedZipIsListedWithItsFoldersAndPicksAFile)
{
	ASSERT_TRUE(fs->mountArchive(QEL_TEST_DATA "/zip/basic.zip", false, false));
	fs->setListingMode(io::LISTING_VIRTUAL);
	CGUIFileOpenDialog* d = open();
	EXPECT_EQ(d->getType(), EGUIET_FILE_OPEN_DIALOG);
	EXPECT_EQ(items(d), (std::vector<std::wstring>{L".", L"..", L"Textures", L"data.bin", L"empty.txt", L"readme.txt"}));
	// directories and files carry the skin's icons
	IGUISkin* skin = env->getSkin();
	EXPECT_EQ(d->getListBox()->getIcon(2), (s32)skin->getIcon(EGDI_DIRECTORY));
	EXPECT_EQ(d->getListBox()->getIcon(3), (s32)skin->getIcon(EGDI_FILE));

	// a directory chosen once is the directory name; chosen again, the dialog goes into it
	choose(d, L"Textures");
	EXPECT_EQ(d->getDirectoryName(), io::path("Textures"));
	EXPECT_STREQ(d->getFileName(), L"");
	EXPECT_STREQ(d->getNameField()->getText(), L"Textures");
	EXPECT_TRUE(sent().empty());
	again(d);
	EXPECT_EQ(fs->getCurrentDirectory(), io::path("Textures/"));
	EXPECT_EQ(items(d), (std::vector<std::wstring>{L".", L"..", L"sub", L"Wall.TXT"}));
	EXPECT_EQ(d->getDirectoryName(), io::path(""));

	// a file chosen clears the directory name; OK tells the parent and the dialog goes
	choose(d, L"sub");
	choose(d, L"Wall.TXT");
	EXPECT_STREQ(d->getFileName(), L"Textures/Wall.TXT");
	EXPECT_EQ(d->getDirectoryName(), io::path(""));
	d->grab();
	press(d->getOkButton());
	EXPECT_EQ(sent(), std::vector<EGUIEventType>{GUI_FILE_SELECTED});
	EXPECT_FALSE(isOpen(d));
	EXPECT_EQ(d->getParent(), nullptr);
	d->drop();
}

TEST_F(FileDialogs, OkCancelAndCloseTellTheParent)
{
	ASSERT_TRUE(fs->mountArchive(QEL_TEST_DATA "/zip/basic.zip", false, false));
	fs->setListingMode(io::LISTING_VIRTUAL);
	struct Case
	{
		const char* name;
		const wchar_t* entry;  // chosen before the button, or none
		IGUIButton* (CGUIFileOpenDialog::*button)() const;
		std::vector<EGUIEventType> sent;
		bool open;
	} cases[] = {
		{"OK without a choice", nullptr, &CGUIFileOpenDialog::getOkButton, {}, true},
		{"OK on a directory", L"Textures", &CGUIFileOpenDialog::getOkButton, {GUI_DIRECTORY_SELECTED}, true},
		{"OK on a file", L"readme.txt", &CGUIFileOpenDialog::getOkButton, {GUI_FILE_SELECTED}, false},
		{"cancel", L"readme.txt", &CGUIFileOpenDialog::getCancelButton, {GUI_FILE_DIALOG_CANCELLED}, false},
		{"close", nullptr, &CGUIFileOpenDialog::getCloseButton, {GUI_FILE_DIALOG_CANCELLED}, false},
	};
	for (const Case& c : cases)
	{
		CGUIFileOpenDialog* d = open();
		if (c.entry)
			choose(d, c.entry);
		sent();
		press((d->*c.button)());
		EXPECT_EQ(sent(), c.sent) << c.name;
		EXPECT_EQ(isOpen(d), c.open) << c.name;
		if (isOpen(d))
			d->remove();
	}
}

TEST_F(FileDialogs, NativeListingStartsRestoresAndFollowsTheNameField)
{
	test::TempFolder tree("qeldialog");
	ASSERT_EQ(mkdir((tree / "inner").c_str(), 0700), 0);
	std::ofstream(tree / "inner/Model.OBJ") << "v 0 0 0\n";
	// hostile names: invalid UTF-8, control characters, a very long one
	const std::string hostile[] = {"bad\xff\xfe.txt", "ctl\x01\x1b\t.txt", std::string(200, 'n') + ".txt"};
	for (const std::string& h : hostile)
		std::ofstream(tree / h) << "x";
	fs->setListingMode(io::LISTING_NATIVE);
	const io::path before = fs->getCurrentDirectory();

	CGUIFileOpenDialog* d = open(true, tree.Path.c_str());
	EXPECT_EQ(fs->getCurrentDirectory(), io::path(tree.Path.c_str()));
	const std::vector<std::wstring> listed = items(d);
	EXPECT_EQ(listed.size(), 6u);  // ".", "..", inner and the three files
	EXPECT_GE(indexOf(d, L"inner"), 0);
	for (const std::wstring& name : listed)
		EXPECT_FALSE(name.empty());
	driver->clearLog();
	env->drawAll();  // the hostile names draw without harm
	EXPECT_FALSE(driver->Draws.empty());

	// return in the name field changes into the typed directory
	d->getNameField()->setText(L"inner");
	env->setFocus(d->getNameField());
	key(KEY_RETURN);
	EXPECT_EQ(fs->getCurrentDirectory(), io::path((tree / "inner").c_str()));
	EXPECT_EQ(items(d), (std::vector<std::wstring>{L".", L"..", L"Model.OBJ"}));
	choose(d, L"Model.OBJ");
	EXPECT_EQ(std::wstring(d->getFileName()), std::wstring(L"") + core::stringw((tree / "inner/Model.OBJ").c_str()).c_str());

	// the current directory comes back when the dialog goes
	press(d->getCancelButton());
	EXPECT_EQ(fs->getCurrentDirectory(), before);

	// without restoring, the directory last listed stays current
	d = open(false, tree.Path.c_str());
	choose(d, L"inner");
	again(d);
	press(d->getCancelButton());
	EXPECT_EQ(fs->getCurrentDirectory(), io::path((tree / "inner").c_str()));
}

TEST_F(FileDialogs, DragsLikeAWindowAndGivesTheWheelToTheList)
{
	test::TempFolder tree("qeldialog");
	for (int i = 0; i < 60; ++i)
		std::ofstream(tree / ("f" + std::to_string(i))) << "x";
	fs->setListingMode(io::LISTING_NATIVE);
	CGUIFileOpenDialog* d = open(true, tree.Path.c_str());
	const core::recti start = d->getAbsolutePosition();
	EXPECT_EQ(start, core::recti(145, 90, 495, 390));  // centred in the 640 x 480 parent

	// the title bar drags the dialog
	mouse(MOUSE_LEFT_DOWN, start.UpperLeftCorner.X + 40, start.UpperLeftCorner.Y + 8);
	drag(start.UpperLeftCorner.X + 70, start.UpperLeftCorner.Y + 28);
	mouse(MOUSE_LEFT_UP, start.UpperLeftCorner.X + 70, start.UpperLeftCorner.Y + 28);
	drag(start.UpperLeftCorner.X + 200, start.UpperLeftCorner.Y + 200, false);
	EXPECT_EQ(d->getAbsolutePosition(), start + core::position2di(30, 20));

	// the wheel over the dialog's frame scrolls the list
	IGUIScrollBar* bar = 0;
	for (IGUIElement* e : d->getListBox()->getChildList())
		if (e->getType() == EGUIET_SCROLL_BAR)
			bar = static_cast<IGUIScrollBar*>(e);
	ASSERT_NE(bar, nullptr);
	const s32 pos = bar->getPos();
	const core::recti r = d->getAbsolutePosition();
	wheel(r.LowerRightCorner.X - 40, r.LowerRightCorner.Y - 20, -1.f);
	EXPECT_GT(bar->getPos(), pos);
	d->remove();
}

TEST_F(FileDialogs, ModalAttributesAndFileRoundTrip)
{
	test::TempFolder tree("qeldialog");
	fs->setListingMode(io::LISTING_NATIVE);
	// modal: the dialog lies on a modal screen under the parent
	CGUIFileOpenDialog* modal = open(false, 0, true);
	ASSERT_NE(modal->getParent(), parent);
	EXPECT_EQ(modal->getParent()->getType(), EGUIET_MODAL_SCREEN);
	modal->getParent()->remove();

	CGUIFileOpenDialog* d = open(true, tree.Path.c_str());
	io::IAttributes* a = fs->createAttributes();
	d->serializeAttributes(a);
	EXPECT_EQ(a->getAttributeAsString("StartDirectory"), core::stringc(tree.Path.c_str()));
	EXPECT_EQ(a->getAttributeAsString("RestoreDirectory"), core::stringc(StartCwd.c_str()));
	a->drop();
	const std::string text = save(env, d);
	d->remove();
	EXPECT_EQ(fs->getCurrentDirectory(), io::path(StartCwd.c_str()));

	// loading lists the start directory and remembers where to go back to; the dialog stands on
	// a modal screen of its own
	gui::CGUIEnvironment* other = new gui::CGUIEnvironment(fs, driver, 0);
	ASSERT_TRUE(load(other, text));
	ASSERT_EQ(other->getRootGUIElement()->getChildList().size(), 1u);
	IGUIElement* screen = *other->getRootGUIElement()->getChildList().begin();
	EXPECT_EQ(screen->getType(), EGUIET_MODAL_SCREEN);
	ASSERT_EQ(screen->getChildList().size(), 1u);
	IGUIElement* copy = *screen->getChildList().begin();
	ASSERT_EQ(copy->getType(), EGUIET_FILE_OPEN_DIALOG);
	EXPECT_EQ(fs->getCurrentDirectory(), io::path(tree.Path.c_str()));
	EXPECT_EQ(save(other, copy), text);
	copy->remove();  // its screen goes with it
	EXPECT_EQ(fs->getCurrentDirectory(), io::path(StartCwd.c_str()));
	EXPECT_TRUE(other->getRootGUIElement()->getChildList().empty());

	// a mesh viewer is made again from its type name in the file
	IGUIElement* viewer = env->addMeshViewer(core::recti(3, 4, 50, 60), parent, 12, L"seen");
	const std::string viewerText = save(env, viewer);
	ASSERT_TRUE(load(other, viewerText));
	ASSERT_EQ(other->getRootGUIElement()->getChildList().size(), 1u);
	IGUIElement* viewerCopy = *other->getRootGUIElement()->getChildList().begin();
	EXPECT_EQ(viewerCopy->getType(), EGUIET_MESH_VIEWER);
	EXPECT_EQ(viewerCopy->getRelativePosition(), core::recti(3, 4, 50, 60));
	EXPECT_EQ(save(other, viewerCopy), viewerText);
	other->drop();
}

// The dialogs and the message box made by type name (as GUI files make them) stand on a modal
// screen, and one that a file already puts on its screen gets no second one: saving and loading
// again is stable.
TEST_F(FileDialogs, DialogsMadeByTypeNameAreModalOnce)
{
	for (const c8* typeName : {"fileOpenDialog", "colorSelectDialog", "messageBox"})
	{
		SCOPED_TRACE(typeName);
		IGUIElement* d = env->addGUIElement(typeName, parent);
		ASSERT_NE(d, nullptr);
		IGUIElement* screen = d->getParent();
		ASSERT_EQ(screen->getType(), EGUIET_MODAL_SCREEN);
		EXPECT_EQ(screen->getParent(), parent);
		// the rest of the GUI waits for the dialog
		EXPECT_EQ(env->getRootGUIElement()->getElementFromPoint(core::position2di(2, 2)), screen);

		IGUIElement* onScreen = env->addGUIElement(typeName, screen);
		ASSERT_NE(onScreen, nullptr);
		EXPECT_EQ(onScreen->getParent(), screen);
		onScreen->remove();

		const std::string withScreen = save(env, screen);
		gui::CGUIEnvironment* other = new gui::CGUIEnvironment(fs, driver, 0);
		ASSERT_TRUE(load(other, withScreen));
		ASSERT_EQ(other->getRootGUIElement()->getChildList().size(), 1u);
		IGUIElement* loaded = *other->getRootGUIElement()->getChildList().begin();
		EXPECT_EQ(loaded->getType(), EGUIET_MODAL_SCREEN);
		ASSERT_EQ(loaded->getChildList().size(), 1u);
		EXPECT_EQ((*loaded->getChildList().begin())->getType(), d->getType());
		EXPECT_EQ(save(other, loaded), withScreen);
		other->drop();
		d->remove();
		EXPECT_EQ(parent->getChildList().size(), 0u);
	}
}

//! An animated mesh of one static frame that records the frames asked for.
class CFrameMesh : public scene::IAnimatedMesh
{
public:
	explicit CFrameMesh(scene::IMesh* mesh) : Mesh(mesh) { Mesh->grab(); }
	~CFrameMesh() override { Mesh->drop(); }
	u32 getFrameCount() const override { return 10; }
	f32 getAnimationSpeed() const override { return 25.f; }
	void setAnimationSpeed(f32) override {}
	scene::IMesh* getMesh(s32 frame, s32, s32, s32) override
	{
		Frames.push_back(frame);
		return Mesh;
	}
	u32 getMeshBufferCount() const override { return Mesh->getMeshBufferCount(); }
	scene::IMeshBuffer* getMeshBuffer(u32 nr) const override { return Mesh->getMeshBuffer(nr); }
	scene::IMeshBuffer* getMeshBuffer(const video::SMaterial& m) const override { return Mesh->getMeshBuffer(m); }
	const core::aabbox3df& getBoundingBox() const override { return Mesh->getBoundingBox(); }
	void setBoundingBox(const core::aabbox3df& box) override { Mesh->setBoundingBox(box); }
	void setMaterialFlag(video::MaterialFlag flag, bool value) override { Mesh->setMaterialFlag(flag, value); }
	void setHardwareMappingHint(scene::HardwareMapping h, scene::BufferSelector b) override
	{
		Mesh->setHardwareMappingHint(h, b);
	}
	void setDirty(scene::BufferSelector b) override { Mesh->setDirty(b); }

	scene::IMesh* Mesh;
	std::vector<s32> Frames;
};


//! A recording driver that also logs its view ports.
class CPortDriver : public CRecordingDriver
{
public:
	explicit CPortDriver(io::IFileSystem* fs) : CRecordingDriver(fs, core::dimension2du(640, 480)) {}
	void setViewPort(const core::rect<s32>& area) override
	{
		Ports.push_back(area);
		CRecordingDriver::setViewPort(area);
	}
	std::vector<core::recti> Ports;
};

TEST(MeshViewer, DrawsTheFirstFrameTurningInItsOwnViewPortAndRestoresTheDriver)
{
	os::Clock::setTime(0);
	io::IFileSystem* fs = io::createFileSystem();
	CPortDriver* driver = new CPortDriver(fs);
	IGUIEnvironment* env = new CGUIEnvironment(fs, driver, 0);
	IGUIElement* holder = env->addStaticText(L"", core::recti(100, 100, 400, 300), false, false);
	IGUIMeshViewer* viewer = env->addMeshViewer(core::recti(10, 20, 130, 100), holder, 4, L"view");
	EXPECT_EQ(viewer->getType(), EGUIET_MESH_VIEWER);
	EXPECT_STREQ(viewer->getText(), L"view");
	EXPECT_EQ(viewer->getID(), 4);

	scene::SMesh* quad = guitest::makeQuad(2, 3, 6, 5, video::SColor(255, 255, 0, 0));
	CFrameMesh* mesh = new CFrameMesh(quad);
	quad->drop();
	viewer->setMesh(mesh);
	EXPECT_EQ(viewer->getMesh(), mesh);
	video::SMaterial m;
	m.Wireframe = true;
	m.Thickness = 3.f;
	viewer->setMaterial(m);
	EXPECT_EQ(viewer->getMaterial(), m);

	core::matrix4 marker;
	marker.setTranslation(core::vector3df(7, 8, 9));
	driver->setTransform(video::TransformState::World, marker);
	driver->setTransform(video::TransformState::View, marker);
	driver->setTransform(video::TransformState::Projection, marker);
	const core::recti portBefore = driver->getViewPort();

	std::vector<core::matrix4> worlds;
	for (u32 t : {0u, 4500u})
	{
		os::Clock::setTime(t);
		driver->clearLog();
		driver->Ports.clear();
		mesh->Frames.clear();
		env->drawAll();
		EXPECT_EQ(mesh->Frames, std::vector<s32>{0});
		// the pane inside the rectangle's frame, then back to the driver's own port
		ASSERT_EQ(driver->Ports.size(), 2u);
		EXPECT_EQ(driver->Ports[0], core::recti(112, 122, 228, 198));
		EXPECT_EQ(driver->Ports[1], portBefore);
		u32 meshes = 0;
		for (const auto& d : driver->Draws)
			if (d.Kind == CRecordingDriver::DrawKind::VertexPrimitiveList)
			{
				++meshes;
				EXPECT_TRUE(d.Material.Wireframe);
				EXPECT_EQ(d.Material.Thickness, 3.f);
				EXPECT_EQ(d.VertexCount, 4u);
				worlds.push_back(d.World);
			}
		EXPECT_EQ(meshes, 1u);
		for (auto s : {video::TransformState::World, video::TransformState::View, video::TransformState::Projection})
			EXPECT_EQ(driver->getTransform(s), marker);
	}
	// the box's middle stays put while the mesh turns a quarter in 4.5 seconds
	ASSERT_EQ(worlds.size(), 2u);
	const core::vector3df centre(4, 4, 0);
	for (const core::matrix4& w : worlds)
	{
		core::vector3df c;
		w.transformVect(c, centre);
		EXPECT_NEAR(c.getDistanceFrom(centre), 0.f, 1e-4f);
	}
	core::vector3df x0, x1;
	worlds[0].rotateVect(x0, core::vector3df(1, 0, 0));
	worlds[1].rotateVect(x1, core::vector3df(1, 0, 0));
	EXPECT_NEAR(x0.X, 1.f, 1e-4f);
	EXPECT_NEAR(std::fabs(x1.Z), 1.f, 1e-3f);

	// without a mesh only the pane is drawn; the mesh is released
	viewer->setMesh(0);
	EXPECT_EQ(mesh->getReferenceCount(), 1);
	mesh->drop();
	driver->clearLog();
	driver->Ports.clear();
	env->drawAll();
	EXPECT_TRUE(driver->Ports.empty());
	EXPECT_FALSE(driver->Draws.empty());

	// a viewer clipped away entirely draws no mesh and leaves the port alone
	scene::SMesh* small = guitest::makeQuad(0, 0, 1, 1, video::SColor(255, 0, 255, 0));
	CFrameMesh* other = new CFrameMesh(small);
	small->drop();
	viewer->setMesh(other);
	other->drop();
	viewer->setRelativePosition(core::recti(1000, 1000, 1100, 1100));
	driver->Ports.clear();
	env->drawAll();
	EXPECT_TRUE(driver->Ports.empty());

	// a mesh whose box reaches infinity has no camera to see it from: the pane only
	scene::SMesh* endless = guitest::makeQuad(0, 0, INFINITY, 1, video::SColor(255, 0, 0, 255));
	CFrameMesh* far = new CFrameMesh(endless);
	endless->drop();
	viewer->setMesh(far);
	far->drop();
	viewer->setRelativePosition(core::recti(10, 20, 130, 100));
	driver->clearLog();
	driver->Ports.clear();
	env->drawAll();
	EXPECT_TRUE(driver->Ports.empty());
	EXPECT_EQ(driver->countDraws(CRecordingDriver::DrawKind::VertexPrimitiveList), 0u);
	env->drop();
	driver->drop();
	fs->drop();
}

} // namespace
