// Video-mode list: sorting, de-duplication, range answers and the best-fit search.
#include "video/CVideoModeList.h"
#include <gtest/gtest.h>

using namespace qel;
using core::dimension2du;

TEST(VideoModeList, KeepsModesSortedAndUnique)
{
	video::CVideoModeList* list = new video::CVideoModeList;
	EXPECT_EQ(list->getVideoModeCount(), 0);
	// With no modes to choose from, even wide bounds give 0 x 0.
	EXPECT_EQ(list->getVideoModeResolution(dimension2du(1, 1), dimension2du(9999, 9999)), dimension2du(0, 0));
	// Added out of order on purpose. Sorting goes by size and then depth, so 800 x 600 at 16 bits
	// comes before the same size at 32.
	list->addMode(dimension2du(1280, 1024), 32);
	list->addMode(dimension2du(800, 600), 32);
	list->addMode(dimension2du(800, 600), 16);
	list->addMode(dimension2du(800, 480), 32);
	list->addMode(dimension2du(800, 600), 32);  // already listed
	// Five calls leave four entries, because size and depth together decide what counts as a
	// duplicate.
	ASSERT_EQ(list->getVideoModeCount(), 4);
	EXPECT_EQ(list->getVideoModeResolution(0), dimension2du(800, 480));
	EXPECT_EQ(list->getVideoModeResolution(1), dimension2du(800, 600));
	EXPECT_EQ(list->getVideoModeDepth(1), 16);
	EXPECT_EQ(list->getVideoModeDepth(2), 32);
	EXPECT_EQ(list->getVideoModeResolution(3), dimension2du(1280, 1024));
	// Valid indices are 0 to 3; one past either end gives zeros.
	EXPECT_EQ(list->getVideoModeResolution(4), dimension2du(0, 0));
	EXPECT_EQ(list->getVideoModeResolution(-1), dimension2du(0, 0));
	EXPECT_EQ(list->getVideoModeDepth(-1), 0);
	EXPECT_EQ(list->getVideoModeDepth(4), 0);

	// Depth comes first here, the other way round from addMode.
	list->setDesktop(24, dimension2du(1920, 1080));
	EXPECT_EQ(list->getDesktopResolution(), dimension2du(1920, 1080));
	EXPECT_EQ(list->getDesktopDepth(), 24);
	list->drop();
}

TEST(VideoModeList, BestFitBetweenBounds)
{
	video::CVideoModeList list;
	list.addMode(dimension2du(640, 480), 32);
	list.addMode(dimension2du(800, 600), 32);
	list.addMode(dimension2du(1280, 1024), 32);
	struct Case
	{
		dimension2du minSize, maxSize, expected;
	};
	// In the first row 640 x 480 and 800 x 600 both fit, and the larger wins. With no fit, pixel
	// counts are compared with the minimum size: 1300 x 1100 is 1430000, nearest to 1310720.
	const Case cases[] = {
		{{640, 480}, {1024, 768}, {800, 600}},      // the last mode inside the bounds
		{{640, 480}, {2000, 2000}, {1280, 1024}},
		{{1300, 1100}, {1400, 1200}, {1280, 1024}},  // none inside: nearest pixel count
		{{100, 100}, {200, 200}, {640, 480}},
		{{700, 500}, {720, 520}, {640, 480}},       // 350000 is nearer 307200 than 480000
	};
	for (const Case& c : cases)
		EXPECT_EQ(list.getVideoModeResolution(c.minSize, c.maxSize), c.expected)
			<< c.minSize.Width << "x" << c.minSize.Height;

	video::CVideoModeList single;
	single.addMode(dimension2du(320, 200), 8);
	// A single mode is returned however far it lies from the bounds.
	EXPECT_EQ(single.getVideoModeResolution(dimension2du(1000, 1000), dimension2du(2000, 2000)), dimension2du(320, 200));
}
