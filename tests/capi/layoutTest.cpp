// Layout facts the compile-time checks cannot see: the header converts a derived family's handle
// to a base family's by reusing the address, and the event record's one-bit flags must land in
// the same bits as the engine's.
#include "nullSceneFixture.h"
#include "qelvanta-c.h"
#include "baseAddressCheck.h"
#include "capiConvert.h"
#include "IEventReceiver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

TEST(CapiLayout, EveryBaseFamilySitsAtTheHandlesAddress)
{
	int pairs = 0;
	for (const qel::capi::BaseOffset* entry = qel::capi::baseOffsets; entry->derived; ++entry, ++pairs)
		EXPECT_EQ(entry->offset(), 0) << entry->derived << " as " << entry->base;
	EXPECT_GT(pairs, 0);
}

// The same conversions applied to objects the library made: each derived handle, converted to
// its base the way the engine converts it, keeps its address.
TEST(CapiLayout, RealObjectsKeepTheirAddressAsTheirBases)
{
	QelDevice* device = headlessNullDevice();
	ASSERT_NE(device, nullptr);
	QelSceneManager* scene = DeviceGetSceneManager(device);
	const QelVector3df origin = {0, 0, 0}, ahead = {0, 0, 1}, one = {1, 1, 1};
	std::map<std::string, void*> objects = {
		{"CameraSceneNode", SceneManagerAddCameraSceneNode(scene, nullptr, &origin, &ahead, -1, true)},
		{"MeshSceneNode", SceneManagerAddMeshSceneNode(scene, nullptr, nullptr, -1, &origin, &origin, &one, true)},
	};
	const int checked = checkBaseAddresses(objects);
	EXPECT_GE(checked, 2);
	EXPECT_TRUE(DeviceDrop(&device));
}

TEST(CapiLayout, EventFlagsShareTheEnginesBits)
{
	for (int bit = 0; bit < 3; ++bit)
	{
		qel::SEvent mouse;
		std::memset(&mouse, 0, sizeof(mouse));
		mouse.type = qel::EVENT_MOUSE;
		mouse.mouse.shift = bit == 0;
		mouse.mouse.control = bit == 1;
		QelEvent cMouse = qel::capi::bitCopy<QelEvent>(mouse);
		EXPECT_EQ(cMouse.u.mouse.shift, bit == 0);
		EXPECT_EQ(cMouse.u.mouse.control, bit == 1);

		qel::SEvent key;
		std::memset(&key, 0, sizeof(key));
		key.type = qel::EVENT_KEY;
		key.key.pressedDown = bit == 0;
		key.key.shift = bit == 1;
		key.key.control = bit == 2;
		QelEvent cKey = qel::capi::bitCopy<QelEvent>(key);
		EXPECT_EQ(cKey.u.key.pressedDown, bit == 0);
		EXPECT_EQ(cKey.u.key.shift, bit == 1);
		EXPECT_EQ(cKey.u.key.control, bit == 2);
	}
}
