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
	scene::SMeshBuffer* b = new scene::SMeshBuffer();
	const video::SColor red(255, 255, 0, 0);
	const core::vector3df n(0, 0, -1);
	b->Vertices.pushBack(video::S3DVertex(core::vector3df(-1, -1, 0), n, red, core::vector2df(0, 1)));
	b->Vertices.pushBack(video::S3DVertex(core::vector3df(-1, 1, 0), n, red, core::vector2df(0, 0)));
	b->Vertices.pushBack(video::S3DVertex(core::vector3df(1, 1, 0), n, red, core::vector2df(1, 0)));
	b->Vertices.pushBack(video::S3DVertex(core::vector3df(1, -1, 0), n, red, core::vector2df(1, 1)));
	const u16 idx[6] = {0, 1, 2, 0, 2, 3};
	for (u16 i : idx)
		b->Indices.pushBack(i);
	b->recalculateBoundingBox();
	scene::SMesh* m = new scene::SMesh();
	m->addMeshBuffer(b);
	b->drop();
	m->recalculateBoundingBox();
	scene::SAnimatedMesh* a = new scene::SAnimatedMesh(m);
	m->drop();
	return a;
}

} // namespace

TEST(GuiDialogScreens, MeshViewerAndFileDialogDrawInTheirRectanglesWithTheSkinsColours)
{
	os::Clock::setTime(0);
	io::IFileSystem* fs = io::createFileSystem();
	fs->setListingMode(io::LISTING_VIRTUAL);
	SQelvantaCreationParameters params;
	params.windowSize = core::dimension2du(400, 320);
	video::IVideoDriver* driver = video::createTavrineDriver(params, fs, 0);
	ASSERT_NE(driver, nullptr);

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
		IGUIEnvironment* env = createGUIEnvironment(fs, driver, 0);
		IGUISkin* skin = env->getSkin();
		for (s32 i = 0; i < EGDC_COUNT; ++i)
		{
			video::SColor col = skin->getColor((EGuiDefaultColor)i);
			col.setAlpha(255);
			skin->setColor((EGuiDefaultColor)i, col);
		}
		driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
		const core::recti r = c.add(env);
		env->drawAll();
		video::IImage* shot = driver->createScreenShot();
		driver->endScene();
		ASSERT_NE(shot, nullptr);
		if (c.paneProbe == core::position2di(0, 0))
			c.paneProbe = r.UpperLeftCorner + core::position2di(r.getWidth() - 40, r.getHeight() - 4);

		driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
		c.reference(skin, r);
		video::IImage* referenceShot = driver->createScreenShot();
		driver->endScene();
		ASSERT_NE(referenceShot, nullptr);
		const video::SColor expected = referenceShot->getPixel((u32)c.paneProbe.X, (u32)c.paneProbe.Y);
		referenceShot->drop();

		u32 outside = 0, inside = 0;
		for (u32 y = 0; y < 320; ++y)
			for (u32 x = 0; x < 400; ++x)
			{
				const bool lit = (shot->getPixel(x, y).color & 0x00FFFFFF) != 0;
				if (r.isPointInside(core::position2di((s32)x, (s32)y)))
					inside += lit;
				else
					outside += lit;
			}
		EXPECT_EQ(outside, 0u) << c.kind;
		EXPECT_GT(inside, (u32)(r.getArea() / 2)) << c.kind;
		EXPECT_NE(expected.color & 0x00FFFFFF, 0u) << c.kind;
		EXPECT_EQ(shot->getPixel((u32)c.paneProbe.X, (u32)c.paneProbe.Y), expected) << c.kind;
		if (c.meshProbe.X >= 0)
		{
			EXPECT_EQ(shot->getPixel((u32)c.meshProbe.X, (u32)c.meshProbe.Y).color & 0x00FFFFFF, 0x00FF0000u) << c.kind;
		}
		shot->drop();
		env->drop();
	}
	driver->drop();
	fs->drop();
}
