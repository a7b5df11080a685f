// The file-open dialog and mesh viewer families through the exported interface: the add
// operations with distinct arguments checked on what they made, the dialog's choice read back
// after keys posted to its list, and the viewer's mesh and material round-tripped.
#include "qelvanta-c.h"
#include "guiCapiSupport.h"
#include "support/tempFolder.h"
#include "core/qelString.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using guicapi::R;
using guicapi::same;

// Exercises the file-open dialog and the mesh viewer on the shared null-driver fixture. The dialog
// changes the process's working directory, so the fixture notes the directory when it is
// constructed and goes back to it after each test, once the device is gone. currentDirectory
// supplies both that note and the checks in the dialog test; it gives an empty string when the
// directory cannot be read.
std::string currentDirectory()
{
	char buffer[PATH_MAX];
	return getcwd(buffer, sizeof(buffer)) ? buffer : "";
}

struct GuiDialogFamilies : guicapi::GuiDeviceFixture
{
	// Set while the fixture is constructed, so before SetUp and before a dialog can change the
	// directory.
	std::string startCwd = currentDirectory();

	void TearDown() override
	{
		// The device goes first: a dialog still open may change the directory when it ends, and
		// the line after has to have the last word.
		GuiDeviceFixture::TearDown();
		EXPECT_EQ(chdir(startCwd.c_str()), 0);
	}
};

TEST_F(GuiDialogFamilies, FileOpenDialog)
{
	// A folder of the test's own, hiding the fixture's, so that the listing holds nothing but the
	// entries made here.
	qel::test::TempFolder folder("qelguidialog");
	ASSERT_EQ(mkdir((folder / "d").c_str(), 0700), 0);
	std::ofstream(folder / "a.txt") << "a";

	QelGUIElement* holder = GUIEnvironmentAddModalScreen(env, nullptr);
	QelGUIFileOpenDialog* d = GUIEnvironmentAddFileOpenDialog(env, L"Pick", false, holder, 23, true, folder.Path.c_str());
	QelGUIElement* e = reinterpret_cast<QelGUIElement*>(d);
	ASSERT_NE(d, nullptr);
	EXPECT_EQ(GUIElementGetParent(e), holder);
	EXPECT_EQ(GUIElementGetID(e), 23);
	EXPECT_EQ(GUIElementGetType(e), QEL_EGUIET_FILE_OPEN_DIALOG);
	EXPECT_STREQ(GUIElementGetText(e), L"Pick");
	EXPECT_EQ(currentDirectory(), folder.Path);  // the start directory
	EXPECT_STREQ(GUIFileOpenDialogGetFileName(d), L"");
	EXPECT_TRUE(reinterpret_cast<const qel::io::path*>(GUIFileOpenDialogGetDirectoryName(d))->empty());

	// ".", "..", "d", "a.txt": the third entry is the directory, the fourth the file
	const QelRecti r = GUIElementGetAbsolutePosition(e);
	// The dialog's list is found by a point, 30 right and 120 below its corner; the type check
	// below confirms that the point hit it.
	const QelVector2di inList = {r.UpperLeftCorner.X + 30, r.UpperLeftCorner.Y + 120};
	QelGUIElement* list = GUIElementGetElementFromPoint(e, &inList);
	ASSERT_NE(list, nullptr);
	ASSERT_EQ(GUIElementGetType(list), QEL_EGUIET_LIST_BOX);
	GUIEnvironmentSetFocus(env, list);
	// Nothing is selected at first, so three presses reach entries 0, 1 and 2, the last being
	// \"d\".
	for (int i = 0; i < 3; ++i)
		keyDown(QEL_KEY_DOWN);
	EXPECT_EQ(*reinterpret_cast<const qel::io::path*>(GUIFileOpenDialogGetDirectoryName(d)),
		qel::io::path((folder / "d").c_str()));
	// Moving on to the file must fill the file name and empty the directory name again.
	keyDown(QEL_KEY_DOWN);
	EXPECT_EQ(std::wstring(GUIFileOpenDialogGetFileName(d)),
		std::wstring(qel::core::stringw((folder / "a.txt").c_str()).c_str()));
	EXPECT_TRUE(reinterpret_cast<const qel::io::path*>(GUIFileOpenDialogGetDirectoryName(d))->empty());

	// gone, it gives the earlier directory back; modal puts it on a modal screen of the root
	GUIElementRemove(e);
	EXPECT_EQ(currentDirectory(), startCwd);
	QelGUIFileOpenDialog* modal = GUIEnvironmentAddFileOpenDialog(env, nullptr, true, nullptr, -1, false, nullptr);
	QelGUIElement* screen = GUIElementGetParent(reinterpret_cast<QelGUIElement*>(modal));
	EXPECT_EQ(GUIElementGetType(screen), QEL_EGUIET_MODAL_SCREEN);
	EXPECT_EQ(GUIElementGetParent(screen), root);
	EXPECT_STREQ(GUIElementGetText(reinterpret_cast<QelGUIElement*>(modal)), L"");
}

TEST_F(GuiDialogFamilies, MeshViewer)
{
	const QelRecti r = R(5, 9, 205, 109);
	QelGUIMeshViewer* v = GUIEnvironmentAddMeshViewer(env, &r, nullptr, 31, L"viewer");
	QelGUIElement* e = reinterpret_cast<QelGUIElement*>(v);
	ASSERT_NE(v, nullptr);
	EXPECT_EQ(GUIElementGetParent(e), root);
	EXPECT_EQ(GUIElementGetID(e), 31);
	EXPECT_EQ(GUIElementGetType(e), QEL_EGUIET_MESH_VIEWER);
	EXPECT_STREQ(GUIElementGetText(e), L"viewer");
	EXPECT_TRUE(same(GUIElementGetRelativePosition(e), r));
	QelGUIMeshViewer* untitled = GUIEnvironmentAddMeshViewer(env, &r, e, -1, nullptr);
	EXPECT_STREQ(GUIElementGetText(reinterpret_cast<QelGUIElement*>(untitled)), L"");

	QelAnimatedMesh* mesh = SceneManagerGetMeshFromPath(DeviceGetSceneManager(device), path(QEL_TEST_DATA "/obj/cube.obj"));
	hostPath.release();
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(GUIMeshViewerGetMesh(v), nullptr);
	GUIMeshViewerSetMesh(v, mesh);
	EXPECT_EQ(GUIMeshViewerGetMesh(v), mesh);

	// Works on a copy: the engine's material is changed by the set call, not through the pointer
	// the getter returned.
	QelMaterial m = *GUIMeshViewerGetMaterial(v);
	EXPECT_FALSE(m.Lighting);
	m.Wireframe = true;
	m.Thickness = 2.5f;
	m.Diffuse = 0x11223344u;
	GUIMeshViewerSetMaterial(v, &m);
	const QelMaterial* back = GUIMeshViewerGetMaterial(v);
	EXPECT_TRUE(back->Wireframe);
	EXPECT_EQ(back->Thickness, 2.5f);
	EXPECT_EQ(back->Diffuse, 0x11223344u);
	GUIElementDraw(e);  // a null driver: drawn without fault
	// Null takes the mesh out again.
	GUIMeshViewerSetMesh(v, nullptr);
	EXPECT_EQ(GUIMeshViewerGetMesh(v), nullptr);
}

} // namespace
