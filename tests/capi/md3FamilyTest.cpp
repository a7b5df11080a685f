// The AnimatedMeshMD3 family: every export's probe call on a recording MD3 mesh, and the exports
// on a model read by a device (tags between key frames, the data as read).
#include "mappingCheck.h"
#include "qelvanta-c.h"
#include "QelvantaDevice.h"
#include "scene/IAnimatedMeshMD3.h"
#include "scene/ISceneManager.h"

#include <gtest/gtest.h>

namespace
{

using namespace qel;
using qel::capi::probe::checkFamily;
using qel::capi::probe::line;
using qel::capi::probe::Recording;

// The three calls MD3 adds to the animated mesh interface are written to the recorder; the other
// overrides are inert and exist so the class can be instantiated. An export that lands on one of
// the inert overrides therefore leaves no record.
class RecordingMD3 : public scene::IAnimatedMeshMD3, public Recording
{
public:
	u32 getMeshBufferCount() const override { return 0; }
	scene::IMeshBuffer* getMeshBuffer(u32) const override { return nullptr; }
	scene::IMeshBuffer* getMeshBuffer(const video::SMaterial&) const override { return nullptr; }
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	void setBoundingBox(const core::aabbox3df&) override {}
	void setMaterialFlag(video::MaterialFlag, bool) override {}
	void setHardwareMappingHint(scene::HardwareMapping, scene::BufferSelector) override {}
	void setDirty(scene::BufferSelector) override {}
	u32 getFrameCount() const override { return 0; }
	f32 getAnimationSpeed() const override { return 0; }
	void setAnimationSpeed(f32) override {}
	scene::IMesh* getMesh(s32, s32, s32, s32) override { return nullptr; }

	void setInterpolationShift(u32 shift, u32 loopMode) override { rec(line("setInterpolationShift", shift, loopMode)); }
	scene::SMD3QuaternionTagList* getTagList(s32 frame, s32 detailLevel, s32 startFrameLoop, s32 endFrameLoop) override
	{
		// The comma operator records the call first and then yields the address of Tags, a member,
		// so the pointer stays valid as long as the mesh does.
		return rec(line("getTagList", frame, detailLevel, startFrameLoop, endFrameLoop)), &Tags;
	}
	scene::SMD3Mesh* getOriginalMesh() override { return rec("getOriginalMesh"), nullptr; }

	core::aabbox3df Box;
	scene::SMD3QuaternionTagList Tags;
};

TEST(CapiMapping, AnimatedMeshMD3)
{
	RecordingMD3 mesh;
	// The handle is the address of the interface base. The recorder has two bases, so a pointer to
	// the whole object need not be the same address.
	checkFamily("AnimatedMeshMD3", mesh, static_cast<scene::IAnimatedMeshMD3*>(&mesh),
		{
			{"AnimatedMeshMD3SetInterpolationShift", {"setInterpolationShift"}},
			{"AnimatedMeshMD3GetTagList", {"getTagList"}},
			{"AnimatedMeshMD3GetOriginalMesh", {"getOriginalMesh"}},
		});
}

TEST(CapiMD3, TagsOfALoadedModel)
{
	QelCreationParameters p;
	qelDefaultCreationParameters(&p);
	p.deviceType = QEL_DEVICE_CONSOLE;
	p.driverType = QEL_DRIVER_NULL;
	p.logLevel = QEL_LOG_ERROR;
	QelDevice* handle = CreateDeviceEx(&p, nullptr);
	ASSERT_NE(handle, nullptr);
	scene::ISceneManager* smgr = reinterpret_cast<QelvantaDevice*>(handle)->getSceneManager();
	scene::IAnimatedMesh* mesh = smgr->getMesh(QEL_TEST_DATA "/md3/box.md3");
	ASSERT_NE(mesh, nullptr);
	QelAnimatedMesh* animated = reinterpret_cast<QelAnimatedMesh*>(mesh);
	ASSERT_EQ(AnimatedMeshGetMeshType(animated), QEL_ANIMATED_MESH_MD3);
	// A static_cast checks nothing at run time; the type code asserted above is what makes this
	// downcast valid.
	QelAnimatedMeshMD3* md3 = reinterpret_cast<QelAnimatedMeshMD3*>(static_cast<scene::IAnimatedMeshMD3*>(mesh));

	// Shift 1 with the loop on: 4 frames; frame 2 lies half way between the two key frames.
	AnimatedMeshMD3SetInterpolationShift(md3, 1, 1);
	// Two key frames with shift 1 give 2 << 1 = 4 frames.
	EXPECT_EQ(AnimatedMeshGetFrameCount(animated), 4u);
	const scene::SMD3QuaternionTagList* tags =
		reinterpret_cast<const scene::SMD3QuaternionTagList*>(AnimatedMeshMD3GetTagList(md3, 2, 255, 0, -1));
	ASSERT_NE(tags, nullptr);
	ASSERT_EQ(tags->size(), 1u);
	// The next check puts key frame 1 at (5, 7, 6), so a midpoint of (3, 5, 4) means the tag
	// starts at (1, 3, 2) in key frame 0.
	EXPECT_TRUE((*tags)[0].position.equals(core::vector3df(3, 5, 4), 1e-5f));
	// Frame 1 with a loop of key frame 1 alone: below its start, so key frame 1 exactly.
	tags = reinterpret_cast<const scene::SMD3QuaternionTagList*>(AnimatedMeshMD3GetTagList(md3, 1, 255, 2, 3));
	// The loop bounds are in shifted frames: 2 >> 1 and 3 >> 1 are both 1, which leaves one key
	// frame and nothing to interpolate.
	EXPECT_TRUE((*tags)[0].position.equals(core::vector3df(5, 7, 6), 1e-5f));

	const scene::SMD3Mesh* original = reinterpret_cast<const scene::SMD3Mesh*>(AnimatedMeshMD3GetOriginalMesh(md3));
	ASSERT_EQ(original, static_cast<scene::IAnimatedMeshMD3*>(mesh)->getOriginalMesh());
	EXPECT_EQ(original->MD3Header.numFrames, 2);
	// The data as read is not touched by the shift: still 2 key frames, with one tag for each.
	EXPECT_EQ(original->TagList.size(), 2u);
	// The mesh and its tag lists are borrowed from the device, so it goes last, after the final
	// read.
	DeviceDrop(&handle);
}

} // namespace
