// The mesh viewer and file-open dialog drawn by the Tavrine rasteriser: each covers its
// rectangle and nothing outside it, shows the skin's colours where its panes are, and the
// viewer's mesh appears in the middle of its pane.
#include "controlSupport.h"
#include "device/qelServices.h"
#include "gui/IGUIFileOpenDialog.h"
#include "gui/IGUIMeshViewer.h"
#include "scene/CMeshBuffer.h"
#include "scene/SAnimatedMesh.h"
#include "scene/SMesh.h"
#include "video/IImage.h"
#include "video/IVideoDriver.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::gui;

namespace
{

//! A red square facing the camera, from (-1, -1) to (1, 1).
scene::SAnimatedMesh* redSquare()
{
	scene::SMesh* m = guitest::makeQuad(-1, -1, 1, 1, video::SColor(255, 255, 0, 0));
	scene::SAnimatedMesh* a = new scene::SAnimatedMesh(m);
	m->drop();
	return a;
}

} // namespace

TEST(GuiDialogScreens, MeshViewerAndFileDialogDrawInTheirRectanglesWithTheSkinsColours)
{
	os::Clock::setTime(0);
	guitest::TavrineScreen screen(core::dimension2du(400, 320));
	ASSERT_NE(screen.driver, nullptr);
	screen.fs->setListingMode(io::LISTING_VIRTUAL);

	struct Case
	{
		const char* kind;
		std::function<core::recti(IGUIEnvironment*)> add;  // the rectangle drawn in
		//! A point of the skin's pane, the colour it shows there, and a point of the mesh (or -1).
		std::function<void(IGUISkin*, const core::recti&)> reference;
		core::position2di paneProbe;
		core::position2di meshProbe;
	} cases[] = {
		{"mesh viewer",
			[](IGUIEnvironment* e) {
				IGUIMeshViewer* v = e->addMeshViewer(core::recti(40, 50, 200, 170));
				scene::SAnimatedMesh* mesh = redSquare();
				v->setMesh(mesh);
				mesh->drop();
				return v->getAbsolutePosition();
			},
			[](IGUISkin* s, const core::recti& r) { s->draw3DSunkenPane(0, s->getColor(EGDC_3D_FACE), false, true, r); },
			{45, 55}, {120, 110}},
		{"file-open dialog",
			[](IGUIEnvironment* e) { return e->addFileOpenDialog(L"Open", false)->getAbsolutePosition(); },
			[](IGUISkin* s, const core::recti& r) { s->draw3DWindowBackground(0, true, s->getColor(EGDC_ACTIVE_BORDER), r); },
			{0, 0}, {-1, -1}},
	};
	for (Case& c : cases)
	{
		IGUIEnvironment* env = screen.opaqueEnvironment();
		core::recti r;
		video::IImage* shot = screen.shoot([&] {
			r = c.add(env);
			env->drawAll();
		});
		ASSERT_NE(shot, nullptr);
		if (c.paneProbe == core::position2di(0, 0))
			c.paneProbe = r.UpperLeftCorner + core::position2di(r.getWidth() - 40, r.getHeight() - 4);
		const video::SColor expected = screen.colourAt([&] { c.reference(env->getSkin(), r); }, c.paneProbe);

		const guitest::TavrineScreen::Lit lit = screen.lit(shot, r);
		EXPECT_EQ(lit.Outside, 0u) << c.kind;
		EXPECT_GT(lit.Inside, (u32)(r.getArea() / 2)) << c.kind;
		EXPECT_NE(expected.color & 0x00FFFFFF, 0u) << c.kind;
		EXPECT_EQ(shot->getPixel((u32)c.paneProbe.X, (u32)c.paneProbe.Y), expected) << c.kind;
		if (c.meshProbe.X >= 0)
		{
			EXPECT_EQ(shot->getPixel((u32)c.meshProbe.X, (u32)c.meshProbe.Y).color & 0x00FFFFFF, 0x00FF0000u) << c.kind;
		}
		shot->drop();
		env->drop();
	}
}
