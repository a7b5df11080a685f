// The scene families of the C interface on real engine objects: every value set through an
// export is read back through another (or through the engine object behind the handle), with
// distinct values per argument so that a swapped pair or a wrong overload shows. The exports come
// from the shared library; the engine's headers only read the objects behind the handles.
#include "nullSceneFixture.h"
#include "qelvanta-c.h"
#include "io/IAttributes.h"
#include "io/IFileSystem.h"
#include "scene/IAnimatedMeshSceneNode.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ILightManager.h"
#include "scene/IMeshWriter.h"
#include "scene/ISceneNodeAnimatorCameraFPS.h"
#include "scene/ISceneNodeAnimatorCameraMaya.h"
#include "scene/SViewFrustum.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

// Paths and strings built by getpath/getstringc are never destroyed: they live in static storage.
QelPath* pathOf(const std::string& text)
{
	// The slots are used as a ring: the 33rd call builds its path in slot 0 again, over the one
	// made by the first call. A returned handle must therefore be used up before 32 further calls
	// are made. The tests pass it straight into the export that needs it.
	static union
	{
		// Never read. The pointer member raises the alignment of the union to that of a pointer,
		// which a bare byte array would not have, so an engine string can be constructed in the
		// bytes.
		void* align;
		unsigned char bytes[64];
	} storage[32];
	static int used = 0;
	return getpath(&storage[used++ % 32], text.c_str());
}

// Works like pathOf with a ring of 8 slots, so the ninth call reuses the slot of the first. The
// same rule holds: use the handle at once and do not store it.
QelStringc* stringOf(const char* text)
{
	static union
	{
		void* align;
		unsigned char bytes[64];
	} storage[8];
	static int used = 0;
	return getstringc(&storage[used++ % 8], text);
}

// The exports mostly take vectors by address, so the tests store the result in a named constant
// first and pass a pointer to that.
QelVector3df v3(float x, float y, float z)
{
	return QelVector3df{x, y, z};
}

// Compares with the float tolerance of the test library, a few units in the last place, so sums
// and products need not be bit-exact. The checks are non-fatal and are reported at these lines,
// not at the caller's.
void expectVector(const QelVector3df& actual, float x, float y, float z)
{
	EXPECT_FLOAT_EQ(actual.X, x);
	EXPECT_FLOAT_EQ(actual.Y, y);
	EXPECT_FLOAT_EQ(actual.Z, z);
}

// Packs four letters with the first one in the lowest byte: "cube" is 0x63, 0x75, 0x62, 0x65 and
// gives 0x65627563. The array bound of 5 is four letters and the terminator, so a literal of
// another length does not compile.
constexpr QelSceneNodeType code(const char (&c)[5])
{
	// The step through unsigned char keeps a letter above 127 from being sign-extended, which
	// would set the bits of the letters after it.
	return static_cast<QelSceneNodeType>(static_cast<uint32_t>(static_cast<unsigned char>(c[0]))
		| static_cast<uint32_t>(static_cast<unsigned char>(c[1])) << 8
		| static_cast<uint32_t>(static_cast<unsigned char>(c[2])) << 16
		| static_cast<uint32_t>(static_cast<unsigned char>(c[3])) << 24);
}

// Reads a handle as the engine object behind it. The cast neither checks the type nor adjusts the
// address, so T has to be the class whose address the handle carries; to reach a base class,
// convert to that class first and then use static_cast.
template <class T>
T* engine(void* handle)
{
	return reinterpret_cast<T*>(handle);
}

//! The attributes an animator writes, read by name.
class Attributes
{
public:
	// Takes a snapshot: the object writes its values into a fresh store once, here. Changes made
	// to the object later do not show, so build another instance to see them.
	Attributes(QelDevice* device, QelAttributeExchangingObject* object)
	{
		auto* fileSystem = engine<qel::io::IFileSystem>(DeviceGetFileSystem(device));
		Store = fileSystem->createAttributes();
		engine<qel::io::IAttributeExchangingObject>(object)->serializeAttributes(Store);
	}
	// Gives back the reference that createAttributes handed out. The tests put each instance in
	// its own block, so the store is gone before the animator itself is dropped.
	~Attributes() { Store->drop(); }
	// A copy would hold the same pointer without a reference of its own, and the two destructors
	// would drop the store twice.
	Attributes(const Attributes&) = delete;
	Attributes& operator=(const Attributes&) = delete;

	// Lets a test call the engine's getters on the snapshot directly, as in
	// a->getAttributeAsFloat("Speed").
	qel::io::IAttributes* operator->() const { return Store; }

private:
	// Owned by this object from the constructor to the destructor.
	qel::io::IAttributes* Store;
};

// Gives each test a device and scene of its own, so ids, names, cached meshes and the active
// camera of one test cannot reach the next. The small builders keep the arguments a test does not
// care about out of its body.
class CapiScene : public ::testing::Test
{
protected:
	// A failed ASSERT here leaves SetUp early and the test library then skips the test body, so
	// the tests use Device and Scene without checking them.
	void SetUp() override
	{
		Device = headlessNullDevice(QEL_LOG_NONE);
		ASSERT_NE(Device, nullptr);
		// Obtained from the device and not dropped by the fixture. Handles to nodes of this scene
		// are of no use once TearDown has dropped the device.
		Scene = DeviceGetSceneManager(Device);
		ASSERT_NE(Scene, nullptr);
	}
	void TearDown() override
	{
		// TearDown runs even when SetUp failed, and then Device may still be null.
		if (Device)
		{
			// The expected result also guards the tests themselves: a test that kept an additional
			// reference to the device would make this drop return false.
			EXPECT_TRUE(DeviceDrop(&Device));
		}
	}

	// Builds a cube centred on the origin without rotation and with unit scale. With the default
	// size of 10 its own box runs from -5 to 5 on each axis, which the box checks rely on. The
	// null parent puts it under the root node.
	QelMeshSceneNode* cube(float size = 10.f, int32_t id = -1)
	{
		const QelVector3df zero = v3(0, 0, 0), one = v3(1, 1, 1);
		return SceneManagerAddCubeSceneNode(Scene, size, nullptr, id, &zero, &zero, &one);
	}
	// With no parent given the node hangs under the root. It is the cheapest node for tests that
	// need a parent, a group or a carrier for animators.
	QelSceneNode* empty(QelSceneNode* parent = nullptr, int32_t id = -1)
	{
		return SceneManagerAddEmptySceneNode(Scene, parent, id);
	}
	QelAnimatedMeshSceneNode* animated(const char* file)
	{
		// The path handle comes from the ring of pathOf and is consumed within this call.
		QelAnimatedMesh* mesh = SceneManagerGetMeshFromPath(Scene, pathOf(std::string(QEL_TEST_DATA) + "/" + file));
		// ASSERT needs a function that returns void, so a missing file is recorded as a failure
		// and the function still goes on. The callers therefore assert on the returned node before
		// they use it.
		EXPECT_NE(mesh, nullptr) << file;
		const QelVector3df zero = v3(0, 0, 0), one = v3(1, 1, 1);
		return SceneManagerAddAnimatedMeshSceneNode(Scene, mesh, nullptr, -1, &zero, &zero, &one, false);
	}

	// Null until SetUp has a device, which is what TearDown tests.
	QelDevice* Device = nullptr;
	QelSceneManager* Scene = nullptr;
};

TEST_F(CapiScene, NodeTransformationsAndSettingsRoundTrip)
{
	// The transformation exports take a SceneNode handle, so the cube's own handle goes through
	// the conversion export first. Other families do the same with theirs.
	QelSceneNode* node = qelMeshSceneNodeAsSceneNode(cube());
	// The id 41 serves the search further down, which must miss this node.
	QelSceneNode* parent = empty(nullptr, 41);
	// Nine different numbers, so neither two swapped axes nor a mix-up between position, rotation
	// and scale can pass.
	const QelVector3df position = v3(1, 2, 3), rotation = v3(10, 20, 30), scale = v3(0.5f, 2, 4);
	SceneNodeSetPosition(node, &position);
	SceneNodeSetRotation(node, &rotation);
	SceneNodeSetScale(node, &scale);
	expectVector(*SceneNodeGetPosition(node), 1, 2, 3);
	expectVector(*SceneNodeGetRotation(node), 10, 20, 30);
	expectVector(*SceneNodeGetScale(node), 0.5f, 2, 4);

	// The absolute transformation follows the parent after an update.
	const QelVector3df parentPosition = v3(100, 200, 300);
	SceneNodeSetPosition(parent, &parentPosition);
	// From here on the position of the node is relative to the parent; the local values set above
	// stay as they are.
	SceneNodeAddChild(parent, node);
	EXPECT_EQ(SceneNodeGetParent(node), parent);
	// The parent goes first, because the child's absolute matrix is built from the parent's stored
	// one. In the reverse order the child would still be computed from the parent's old position.
	SceneNodeUpdateAbsolutePosition(parent);
	SceneNodeUpdateAbsolutePosition(node);
	// The parent has no rotation or scale of its own, so the positions simply add up: 1 + 100, 2 +
	// 200 and 3 + 300. The node's own rotation and scale do not move its origin.
	expectVector(SceneNodeGetAbsolutePosition(node), 101, 202, 303);
	const QelMatrix4* absolute = SceneNodeGetAbsoluteTransformation(node);
	// Elements 12, 13 and 14 of the matrix hold the translation. The absolute matrix shows 101 and
	// 303 there, the relative one below still 1 and 2.
	EXPECT_FLOAT_EQ(absolute->M[12], 101);
	EXPECT_FLOAT_EQ(absolute->M[14], 303);
	const QelMatrix4 relative = SceneNodeGetRelativeTransformation(node);
	EXPECT_FLOAT_EQ(relative.M[12], 1);
	EXPECT_FLOAT_EQ(relative.M[13], 2);
	const QelAabbox3df* box = SceneNodeGetBoundingBox(node);
	// This box is in the node's own space, so the scale of 0.5, 2 and 4 set above leaves it at
	// half the cube's size of 10 to either side.
	expectVector(box->MinEdge, -5, -5, -5);
	expectVector(box->MaxEdge, 5, 5, 5);
	const QelAabbox3df world = SceneNodeGetTransformedBoundingBox(node);
	// The transformed box surrounds the node's origin at z = 303, so its far edge lies beyond 300
	// however the rotation turns the cube. An untransformed box would end at 5.
	EXPECT_GT(world.MaxEdge.Z, 300.f);

	SceneNodeSetID(node, 7);
	SceneNodeSetName(node, "seven");
	EXPECT_EQ(SceneNodeGetID(node), 7);
	EXPECT_STREQ(SceneNodeGetName(node), "seven");
	EXPECT_EQ(SceneManagerGetSceneNodeFromId(Scene, 7, nullptr), node);
	EXPECT_EQ(SceneManagerGetSceneNodeFromName(Scene, "seven", nullptr), node);
	// The node with id 41 is the parent of the start node. The search goes down from its start and
	// does not climb, so it finds nothing.
	EXPECT_EQ(SceneManagerGetSceneNodeFromId(Scene, 41, node), nullptr) << "the search starts at start";

	// Hiding the parent leaves the child's own flag set, while the truly visible query takes the
	// ancestors into account. The two answers must differ here.
	SceneNodeSetVisible(parent, false);
	EXPECT_TRUE(SceneNodeIsVisible(node));
	EXPECT_FALSE(SceneNodeIsTrulyVisible(node));
	SceneNodeSetAutomaticCulling(node, QEL_CULLING_FRUSTUM_BOX);
	SceneNodeSetDebugDataVisible(node, QEL_DEBUG_NORMALS | QEL_DEBUG_SKELETON);
	SceneNodeSetIsDebugObject(node, true);
	EXPECT_EQ(SceneNodeGetAutomaticCulling(node), 2u);
	// The two flags are the bits 2 and 4, so the getter has to return the whole mask, 6, and not
	// merely a yes or no.
	EXPECT_EQ(SceneNodeIsDebugDataVisible(node), 6u);
	EXPECT_TRUE(SceneNodeIsDebugObject(node));
	EXPECT_EQ(SceneNodeGetSceneManager(node), Scene);
	EXPECT_EQ(SceneNodeGetMaterialCount(node), 1u);
	// Fatal on purpose, because the lines below pass this material on and read through it.
	ASSERT_NE(SceneNodeGetMaterial(node, 0), nullptr);
	SceneNodeSetMaterialType(node, QEL_MATERIAL_TRANSPARENT_ALPHA_CHANNEL);
	SceneNodeSetMaterialFlag(node, QEL_MATERIAL_FLAG_WIREFRAME, true);
	EXPECT_TRUE(MaterialGetFlag(SceneNodeGetMaterial(node, 0), QEL_MATERIAL_FLAG_WIREFRAME));
	// A second flag that was not set shows that the export passed the right flag on and did not
	// switch on others with it.
	EXPECT_FALSE(MaterialGetFlag(SceneNodeGetMaterial(node, 0), QEL_MATERIAL_FLAG_POINTCLOUD));
	// Reads the type from the engine's own material, so the number that crossed the interface is
	// compared with the value 13 and not with the constant that was passed in.
	EXPECT_EQ(static_cast<int>(engine<qel::video::SMaterial>(SceneNodeGetMaterial(node, 0))->Type), 13);

	// The parent is not a child of the node, so this removal must fail and leave the tree alone.
	// The real removal after it succeeds because the link is still there.
	EXPECT_FALSE(SceneNodeRemoveChild(node, parent));
	EXPECT_TRUE(SceneNodeRemoveChild(parent, node));
}

TEST_F(CapiScene, CloneCopiesTheNodeUnderItsParent)
{
	QelSceneNode* parent = empty();
	QelSceneNode* original = qelMeshSceneNodeAsSceneNode(cube(3.f, 5));
	SceneNodeSetParent(original, parent);
	const QelVector3df position = v3(4, 5, 6);
	SceneNodeSetPosition(original, &position);
	// With no new parent given the copy goes under the parent of the original, which is why the
	// original is moved below an empty node first: under the root, a copy placed there by default
	// could not be told apart.
	QelSceneNode* copy = SceneNodeClone(original, nullptr, nullptr);
	ASSERT_NE(copy, nullptr);
	EXPECT_NE(copy, original);
	EXPECT_EQ(SceneNodeGetParent(copy), parent);
	EXPECT_EQ(SceneNodeGetType(copy), code("cube"));
	EXPECT_EQ(SceneNodeGetID(copy), 5);
	expectVector(*SceneNodeGetPosition(copy), 4, 5, 6);

	QelAnimatedMeshSceneNode* walker = animated("md2/walker.md2");
	ASSERT_NE(walker, nullptr);
	QelSceneNode* other = empty();
	// The opposite case, through the animated mesh family: an explicit parent wins, although the
	// original hangs elsewhere.
	QelSceneNode* walkerCopy = AnimatedMeshSceneNodeClone(walker, other, nullptr);
	ASSERT_NE(walkerCopy, nullptr);
	EXPECT_EQ(SceneNodeGetParent(walkerCopy), other);
	EXPECT_EQ(SceneNodeGetType(walkerCopy), code("amsh"));
}

// Every kind the manager adds reports its four-character code, through its own family's handle
// converted to SceneNode, and the factories name it.
TEST_F(CapiScene, AddedNodesReportTheirTypeCodes)
{
	const QelVector3df zero = v3(0, 0, 0), one = v3(1, 1, 1), eye = v3(1, 2, 3);
	const QelColorf white = {1, 1, 1, 1};
	const QelDimension2df size = {2, 3};
	// One arrow mesh feeds the mesh, octree and water surface rows below. The octree row takes it
	// as an animated mesh, the two others take the mesh of its frame 0.
	QelAnimatedMesh* arrow = SceneManagerAddArrowMesh(Scene, pathOf("arrow"), 0xFFFF0000u, 0xFF00FF00u, 4, 8, 1.f,
		0.6f, 0.05f, 0.3f);
	ASSERT_NE(arrow, nullptr);
	// The initialisers run from top to bottom, so the nodes enter the scene in the order of the
	// rows. The checks after the loop use rows 7 (empty) and 13 (volume light) by index; insert
	// new rows after row 13 or adjust those two numbers.
	const struct
	{
		QelSceneNode* node;
		QelSceneNodeType type;
		// Null for the root node, which skips the lookup of the factory name for its type.
		const char* name;
	} cases[] = {
		{SceneManagerGetRootSceneNode(Scene), code("smng"), nullptr},
		{qelMeshSceneNodeAsSceneNode(cube()), code("cube"), "cube"},
		{qelMeshSceneNodeAsSceneNode(SceneManagerAddSphereSceneNode(Scene, 5, 8, nullptr, -1, &zero, &zero, &one)),
			code("sphr"), "sphere"},
		{qelMeshSceneNodeAsSceneNode(SceneManagerAddMeshSceneNode(Scene, AnimatedMeshGetMesh(arrow, 0, 255, -1, -1),
			 nullptr, -1, &zero, &zero, &one, false)),
			code("mesh"), "mesh"},
		{qelMeshSceneNodeAsSceneNode(SceneManagerAddOctreeSceneNodeAnimated(Scene, arrow, nullptr, -1, 64, false)),
			code("octr"), "octree"},
		{SceneManagerAddWaterSurfaceSceneNode(Scene, AnimatedMeshGetMesh(arrow, 0, 255, -1, -1), 2, 300, 10, nullptr,
			 -1, &zero, &zero, &one),
			code("watr"), "waterSurface"},
		{qelLightSceneNodeAsSceneNode(SceneManagerAddLightSceneNode(Scene, nullptr, &eye, &white, 50, -1)),
			code("lght"), "light"},
		{empty(), code("emty"), "empty"},
		{qelDummyTransformationSceneNodeAsSceneNode(SceneManagerAddDummyTransformationSceneNode(Scene, nullptr, -1)),
			code("dmmy"), "dummyTransformation"},
		{qelCameraSceneNodeAsSceneNode(SceneManagerAddCameraSceneNode(Scene, nullptr, &eye, &zero, -1, false)),
			code("cam_"), "camera"},
		{qelCameraSceneNodeAsSceneNode(SceneManagerAddCameraSceneNodeFPS(Scene, nullptr, 100, 0.5f, -1, nullptr, 0,
			 false, 0, false, false)),
			code("cam_"), "camera"},
		{qelBillboardSceneNodeAsSceneNode(
			 SceneManagerAddBillboardSceneNode(Scene, nullptr, &size, &eye, -1, 0xFFFFFFFFu, 0xFF000000u)),
			code("bill"), "billBoard"},
		{qelAnimatedMeshSceneNodeAsSceneNode(animated("md2/walker.md2")), code("amsh"), "animatedMesh"},
		{qelVolumeLightSceneNodeAsSceneNode(SceneManagerAddVolumeLightSceneNode(Scene, nullptr, -1, 8, 8, 0xFF00FF00u,
			 0x00000000u, &zero, &zero, &one)),
			code("voll"), "volumeLight"},
		{SceneManagerAddSkyBoxSceneNode(Scene, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, -1),
			code("sky_"), "skyBox"},
		{SceneManagerAddSkyDomeSceneNode(Scene, nullptr, 8, 4, 0.9f, 2.f, 100.f, nullptr, -1), code("skyd"), "skyDome"},
		{SceneManagerAddSceneNode(Scene, "empty", nullptr), code("emty"), "empty"},
	};
	for (const auto& c : cases)
	{
		// Fatal, since the type query on the next line needs a node.
		ASSERT_NE(c.node, nullptr) << c.name;
		EXPECT_EQ(SceneNodeGetType(c.node), c.type) << c.name;
		if (c.name)
		{
			EXPECT_STREQ(SceneManagerGetSceneNodeTypeName(Scene, c.type), c.name);
		}
	}
	// The volume light answers its type through its own family too.
	QelVolumeLightSceneNode* volume = SceneManagerAddVolumeLightSceneNode(Scene, nullptr, -1, 8, 8, 1, 2, &zero, &zero,
		&one);
	EXPECT_EQ(VolumeLightSceneNodeGetType(volume), code("voll"));
	// The name cameraFPS belongs to a code of its own, camF, although the node added by the FPS
	// export reports cam_ in the table above. The std::string makes this a comparison of text and
	// not of pointers.
	EXPECT_EQ(SceneManagerGetSceneNodeTypeName(Scene, code("camF")), std::string("cameraFPS"));
	// Two volume lights exist by now. The search returns the first in the tree, the one from the
	// table, and not the one added just above.
	EXPECT_EQ(SceneManagerGetSceneNodeFromType(Scene, QEL_SCENE_NODE_VOLUME_LIGHT, nullptr), cases[13].node);
	// The start node takes part in its own search: with the type that matches everything, the
	// start node itself is the first hit.
	EXPECT_EQ(SceneManagerGetSceneNodeFromType(Scene, QEL_SCENE_NODE_ANY, cases[7].node), cases[7].node);
}

TEST_F(CapiScene, EnumerationsHaveTheirNumbers)
{
	// Both columns are long long so that constants of many unrelated enumerations fit in one
	// table. The numbers are written out because host programs may pass plain integers; changing a
	// constant breaks this test even if the code still compiles.
	const struct
	{
		long long constant;
		long long number;
	} cases[] = {
		{QEL_ANIMATOR_FLY_CIRCLE, 0}, {QEL_ANIMATOR_FLY_STRAIGHT, 1}, {QEL_ANIMATOR_FOLLOW_SPLINE, 2},
		{QEL_ANIMATOR_ROTATION, 3}, {QEL_ANIMATOR_TEXTURE, 4}, {QEL_ANIMATOR_DELETION, 5},
		{QEL_ANIMATOR_COLLISION_RESPONSE, 6}, {QEL_ANIMATOR_CAMERA_FPS, 7}, {QEL_ANIMATOR_CAMERA_MAYA, 8},
		{QEL_ANIMATOR_UNKNOWN, 10},
		{QEL_JOINT_MODE_NONE, 0}, {QEL_JOINT_MODE_READ, 1}, {QEL_JOINT_MODE_CONTROL, 2},
		{QEL_LIGHT_POINT, 0}, {QEL_LIGHT_SPOT, 1}, {QEL_LIGHT_DIRECTIONAL, 2},
		{QEL_CULLING_OFF, 0}, {QEL_CULLING_BOX, 1}, {QEL_CULLING_FRUSTUM_BOX, 2}, {QEL_CULLING_FRUSTUM_SPHERE, 4},
		{QEL_CULLING_OCCLUSION_QUERY, 8},
		{QEL_PASS_NONE, 0}, {QEL_PASS_CAMERA, 1}, {QEL_PASS_LIGHT, 2}, {QEL_PASS_SKY_BOX, 4}, {QEL_PASS_SOLID, 8},
		{QEL_PASS_TRANSPARENT, 16}, {QEL_PASS_AUTOMATIC, 24}, {QEL_PASS_TRANSPARENT_EFFECT, 32}, {QEL_PASS_SHADOW, 64},
		{QEL_MD2_STAND, 0}, {QEL_MD2_RUN, 1}, {QEL_MD2_ATTACK, 2}, {QEL_MD2_PAIN_A, 3}, {QEL_MD2_PAIN_C, 5},
		{QEL_MD2_JUMP, 6}, {QEL_MD2_FLIP, 7}, {QEL_MD2_SALUTE, 8}, {QEL_MD2_FALLBACK, 9}, {QEL_MD2_WAVE, 10},
		{QEL_MD2_POINT, 11}, {QEL_MD2_CROUCH_STAND, 12}, {QEL_MD2_CROUCH_WALK, 13}, {QEL_MD2_CROUCH_ATTACK, 14},
		{QEL_MD2_CROUCH_PAIN, 15}, {QEL_MD2_CROUCH_DEATH, 16}, {QEL_MD2_DEATH_FALLBACK, 17},
		{QEL_MD2_DEATH_FALL_FORWARD, 18}, {QEL_MD2_DEATH_FALL_BACK_SLOW, 19}, {QEL_MD2_BOOM, 20},
		{QEL_BONE_ANIMATION_AUTOMATIC, 0}, {QEL_BONE_ANIMATION_ANIMATED, 1}, {QEL_BONE_ANIMATION_UNANIMATED, 2},
		{QEL_BONE_SKINNING_LOCAL, 0}, {QEL_BONE_SKINNING_GLOBAL, 1},
		{QEL_KEY_ACTION_MOVE_FORWARD, 0}, {QEL_KEY_ACTION_STRAFE_RIGHT, 3}, {QEL_KEY_ACTION_JUMP, 4},
		{QEL_SCENE_NODE_CUBE, code("cube")}, {QEL_SCENE_NODE_CAMERA, code("cam_")}, {QEL_SCENE_NODE_ANY, code("any_")},
		{QEL_SCENE_NODE_ROOT, code("smng")}, {QEL_SCENE_NODE_UNKNOWN, code("unkn")},
		{QEL_SCENE_NODE_CAMERA_FPS, code("camF")}, {QEL_SCENE_NODE_SKY_BOX, code("sky_")},
	};
	for (const auto& c : cases)
		EXPECT_EQ(c.constant, c.number);

	// The names are those the animator factories know a type by. The same text creates an
	// animator, as "rotation" does in the animator test.
	const struct
	{
		QelSceneNodeAnimatorType type;
		const char* name;
	} names[] = {{QEL_ANIMATOR_FLY_CIRCLE, "flyCircle"}, {QEL_ANIMATOR_FLY_STRAIGHT, "flyStraight"},
		{QEL_ANIMATOR_FOLLOW_SPLINE, "followSpline"}, {QEL_ANIMATOR_ROTATION, "rotation"},
		{QEL_ANIMATOR_TEXTURE, "texture"}, {QEL_ANIMATOR_DELETION, "deletion"},
		{QEL_ANIMATOR_COLLISION_RESPONSE, "collisionResponse"}, {QEL_ANIMATOR_CAMERA_FPS, "cameraFPS"},
		{QEL_ANIMATOR_CAMERA_MAYA, "cameraMaya"}};
	for (const auto& n : names)
		EXPECT_STREQ(SceneManagerGetAnimatorTypeName(Scene, n.type), n.name) << n.name;
	// A type without a factory name gives a null pointer and not an empty string.
	EXPECT_EQ(SceneManagerGetAnimatorTypeName(Scene, QEL_ANIMATOR_UNKNOWN), nullptr);
}

TEST_F(CapiScene, CameraValuesRoundTripAndTheFrustumIsTheCamerasOwn)
{
	// The up vector points along z, so it cannot be mistaken for the y direction, and the eye and
	// target share no component.
	const QelVector3df eye = v3(1, 2, -30), target = v3(4, 5, 6), up = v3(0, 0, 1);
	QelCameraSceneNode* camera = SceneManagerAddCameraSceneNode(Scene, nullptr, &eye, &target, 9, true);
	ASSERT_NE(camera, nullptr);
	EXPECT_EQ(SceneManagerGetActiveCamera(Scene), camera);
	expectVector(*CameraSceneNodeGetTarget(camera), 4, 5, 6);
	expectVector(*SceneNodeGetPosition(qelCameraSceneNodeAsSceneNode(camera)), 1, 2, -30);
	CameraSceneNodeSetUpVector(camera, &up);
	expectVector(*CameraSceneNodeGetUpVector(camera), 0, 0, 1);

	// The values can be represented exactly as floats and differ from one another, so a setter
	// wired to the wrong property shows in one of the getters.
	CameraSceneNodeSetNearValue(camera, 0.25f);
	CameraSceneNodeSetFarValue(camera, 750.f);
	CameraSceneNodeSetAspectRatio(camera, 1.5f);
	CameraSceneNodeSetFOV(camera, 0.75f);
	EXPECT_FLOAT_EQ(CameraSceneNodeGetNearValue(camera), 0.25f);
	EXPECT_FLOAT_EQ(CameraSceneNodeGetFarValue(camera), 750.f);
	EXPECT_FLOAT_EQ(CameraSceneNodeGetAspectRatio(camera), 1.5f);
	EXPECT_FLOAT_EQ(CameraSceneNodeGetFOV(camera), 0.75f);
	EXPECT_FALSE(CameraSceneNodeIsOrthogonal(camera));

	// Works on a copy of the current matrix with one element changed. The true in the next call is
	// the orthogonal flag, which turns the false checked just above into true.
	QelMatrix4 projection = *CameraSceneNodeGetProjectionMatrix(camera);
	projection.M[0] = 3.f;
	CameraSceneNodeSetProjectionMatrix(camera, &projection, true);
	EXPECT_FLOAT_EQ(CameraSceneNodeGetProjectionMatrix(camera)->M[0], 3.f);
	EXPECT_TRUE(CameraSceneNodeIsOrthogonal(camera));
	// The last row is a translation of 7, 8 and 9. Reading element 13 must give 8; a matrix
	// shifted by one element would give 7 or 9.
	QelMatrix4 affector = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1}};
	CameraSceneNodeSetViewMatrixAffector(camera, &affector);
	EXPECT_FLOAT_EQ(CameraSceneNodeGetViewMatrixAffector(camera)->M[13], 8.f);

	CameraSceneNodeSetInputReceiverEnabled(camera, false);
	EXPECT_FALSE(CameraSceneNodeIsInputReceiverEnabled(camera));
	// The rotation check at the end of this test depends on this binding staying on.
	CameraSceneNodeBindTargetAndRotation(camera, true);
	EXPECT_TRUE(CameraSceneNodeGetTargetAndRotationBinding(camera));

	// The frustum record is the camera's own; its far corners lie at the far value.
	QelCameraSceneNode* plain = SceneManagerAddCameraSceneNode(Scene, nullptr, &eye, &target, -1, true);
	// A second camera is used because the first now has a replaced projection and an affector,
	// which would distort the corners.
	CameraSceneNodeSetFarValue(plain, 500.f);
	// The new camera is the active one, so drawing the scene goes through it. The frustum is read
	// only after this, so that it reflects the far value set above.
	SceneManagerDrawAll(Scene);
	const QelSViewFrustum* frustum = CameraSceneNodeGetViewFrustum(plain);
	// Compares addresses: the export must hand out the record inside the camera, not a copy.
	EXPECT_EQ(reinterpret_cast<const void*>(frustum),
		static_cast<const void*>(engine<qel::scene::ICameraSceneNode>(plain)->getViewFrustum()));
	// Refers to the first camera, not to the one whose frustum is examined here. It is used for
	// the user data check below.
	auto* object = engine<qel::scene::ICameraSceneNode>(camera);
	// The corner exports take a pointer to a non-const record, while the getter returns a const
	// one. The corners are only read.
	QelSViewFrustum* corners = const_cast<QelSViewFrustum*>(frustum);
	const QelVector3df farLeftUp = SViewFrustumGetFarLeftUp(corners);
	const QelVector3df farLeftDown = SViewFrustumGetFarLeftDown(corners);
	const QelVector3df nearLeftUp = SViewFrustumGetNearLeftUp(corners);
	EXPECT_GT(farLeftUp.Y, farLeftDown.Y);
	const qel::core::vector3df position(1, 2, -30);
	// The far plane is 500 away along the viewing direction, and a corner lies off that axis, so
	// it is farther than 500 from the eye. The 499 leaves room for rounding, and the upper bound
	// of 1000 catches corners computed from another far value.
	EXPECT_GT(position.getDistanceFrom({farLeftUp.X, farLeftUp.Y, farLeftUp.Z}), 499.f);
	EXPECT_LT(position.getDistanceFrom({farLeftUp.X, farLeftUp.Y, farLeftUp.Z}), 1000.f);
	EXPECT_LT(position.getDistanceFrom({nearLeftUp.X, nearLeftUp.Y, nearLeftUp.Z}), 5.f);
	EXPECT_FLOAT_EQ(CameraSceneNodeGetViewMatrix(plain)->M[15], 1.f);

	// User data lives on the object: set through the SceneNode family, the camera object has it.
	int marker = 0;
	SceneNodeSetUserData(qelCameraSceneNodeAsSceneNode(camera), &marker);
	EXPECT_EQ(SceneNodeGetUserData(qelCameraSceneNodeAsSceneNode(camera)), &marker);
	// Goes from the camera class to its reference-counted base with static_cast, so that the
	// compiler applies whatever address offset the base has. A handle that pointed into the wrong
	// part of the object would not find the marker.
	EXPECT_EQ(static_cast<qel::IReferenceCounted*>(object)->getUserData(), &marker);

	// The rotation export of the camera turns the target with it while bound.
	const QelVector3df turn = v3(0, 90, 0);
	CameraSceneNodeSetRotation(camera, &turn);
	expectVector(*SceneNodeGetRotation(qelCameraSceneNodeAsSceneNode(camera)), 0, 90, 0);
}

TEST_F(CapiScene, ControllersReceiveTheirSpeedsAndKeyMap)
{
	// Three different actions with three different keys; the count passed below is the length of
	// this array and has to follow it.
	QelKeyMap keys[] = {{QEL_KEY_ACTION_MOVE_FORWARD, 'W'}, {QEL_KEY_ACTION_STRAFE_LEFT, 'A'},
		{QEL_KEY_ACTION_JUMP, ' '}};
	QelCameraSceneNode* fps = SceneManagerAddCameraSceneNodeFPS(Scene, nullptr, 120.f, 0.75f, 3, keys, 3, true, 0.25f,
		true, true);
	ASSERT_NE(fps, nullptr);
	EXPECT_EQ(SceneNodeGetID(qelCameraSceneNodeAsSceneNode(fps)), 3);
	EXPECT_EQ(SceneManagerGetActiveCamera(Scene), fps);
	auto* node = engine<qel::scene::ICameraSceneNode>(fps);
	// Fatal, because the next line reads the first animator without a further check.
	ASSERT_EQ(node->getAnimators().size(), 1u);
	qel::scene::ISceneNodeAnimator* animator = *node->getAnimators().begin();
	// The static_cast after this does not check the type at run time, so the type must be
	// confirmed first.
	ASSERT_EQ(animator->getType(), qel::scene::AnimatorCameraFPS);
	auto* controller = static_cast<qel::scene::ISceneNodeAnimatorCameraFPS*>(animator);
	EXPECT_FLOAT_EQ(controller->getRotateSpeed(), 120.f);
	EXPECT_FLOAT_EQ(controller->getMoveSpeed(), 0.75f);
	// Entries 1 and 2 are read below, so a shorter map has to stop the test here.
	ASSERT_EQ(controller->getKeyMap().size(), 3u);
	EXPECT_EQ(controller->getKeyMap()[1].Action, QEL_KEY_ACTION_STRAFE_LEFT);
	EXPECT_EQ(controller->getKeyMap()[1].KeyCode, 'A');
	EXPECT_EQ(controller->getKeyMap()[2].Action, QEL_KEY_ACTION_JUMP);
	// This camera was not bound by the test: the FPS export switches the binding on itself.
	EXPECT_TRUE(CameraSceneNodeGetTargetAndRotationBinding(fps));

	QelCameraSceneNode* maya = SceneManagerAddCameraSceneNodeMaya(Scene, nullptr, -900.f, 250.f, 1100.f, 4, 55.f, false);
	ASSERT_NE(maya, nullptr);
	EXPECT_EQ(SceneManagerGetActiveCamera(Scene), fps) << "makeActive false";
	auto* mayaNode = engine<qel::scene::ICameraSceneNode>(maya);
	// The base class method getType is asked first; the controller's own getters follow once the
	// type is confirmed.
	auto* orbit = static_cast<qel::scene::ISceneNodeAnimatorCameraMaya*>(*mayaNode->getAnimators().begin());
	ASSERT_EQ(orbit->getType(), qel::scene::AnimatorCameraMaya);
	// The four numbers are far apart and one is negative, so a swapped pair of speeds or a lost
	// sign shows.
	EXPECT_FLOAT_EQ(orbit->getRotateSpeed(), -900.f);
	EXPECT_FLOAT_EQ(orbit->getZoomSpeed(), 250.f);
	EXPECT_FLOAT_EQ(orbit->getMoveSpeed(), 1100.f);
	EXPECT_FLOAT_EQ(orbit->getDistance(), 55.f);
	SceneManagerSetActiveCamera(Scene, maya);
	EXPECT_EQ(SceneManagerGetActiveCamera(Scene), maya);
}

TEST_F(CapiScene, AnimatorsReceiveEveryArgument)
{
	const QelVector3df center = v3(1, 2, 3), direction = v3(0, 0, 1), start = v3(-1, -2, -3), end = v3(7, 8, 9);
	QelAttributeExchangingObject* circle = SceneManagerCreateFlyCircleAnimator(Scene, &center, 40.f, 0.002f,
		&direction, 0.f, 15.f);
	// Loop is true and ping-pong false here, and the spline below has them the other way round.
	// Two neighbouring booleans that change places would fail in both blocks.
	QelAttributeExchangingObject* straight = SceneManagerCreateFlyStraightAnimator(Scene, &start, &end, 1234, true,
		false);
	const QelVector3df speed = v3(0.5f, 1.5f, 2.5f);
	QelAttributeExchangingObject* rotation = SceneManagerCreateRotationAnimator(Scene, &speed);
	const QelVector3df points[] = {v3(0, 0, 0), v3(10, 0, 0), v3(10, 20, 0)};
	QelAttributeExchangingObject* spline = SceneManagerCreateFollowSplineAnimator(Scene, 0, points, 3, 2.f, 0.25f,
		false, true);
	// Fatal, since the blocks below serialize each of the four through its handle.
	ASSERT_TRUE(circle && straight && rotation && spline);
	{
		Attributes a(Device, circle);
		const qel::core::vector3df c = a->getAttributeAsVector3d("Center");
		EXPECT_EQ(c, qel::core::vector3df(1, 2, 3));
		EXPECT_FLOAT_EQ(a->getAttributeAsFloat("Radius"), 40.f);
		EXPECT_FLOAT_EQ(a->getAttributeAsFloat("Speed"), 0.002f);
		EXPECT_EQ(a->getAttributeAsVector3d("Direction"), qel::core::vector3df(0, 0, 1));
		EXPECT_FLOAT_EQ(a->getAttributeAsFloat("RadiusEllipsoid"), 15.f);
	}
	{
		Attributes a(Device, straight);
		EXPECT_EQ(a->getAttributeAsVector3d("Start"), qel::core::vector3df(-1, -2, -3));
		EXPECT_EQ(a->getAttributeAsVector3d("End"), qel::core::vector3df(7, 8, 9));
		EXPECT_EQ(a->getAttributeAsInt("TimeForWay"), 1234);
		EXPECT_TRUE(a->getAttributeAsBool("Loop"));
		EXPECT_FALSE(a->getAttributeAsBool("PingPong"));
	}
	{
		Attributes a(Device, rotation);
		EXPECT_EQ(a->getAttributeAsVector3d("Rotation"), qel::core::vector3df(0.5f, 1.5f, 2.5f));
	}
	{
		Attributes a(Device, spline);
		EXPECT_FLOAT_EQ(a->getAttributeAsFloat("Speed"), 2.f);
		EXPECT_FLOAT_EQ(a->getAttributeAsFloat("Tightness"), 0.25f);
		EXPECT_FALSE(a->getAttributeAsBool("Loop"));
		EXPECT_TRUE(a->getAttributeAsBool("PingPong"));
		// The attribute names count the points from 1, so Point3 is points[2], the last one.
		EXPECT_EQ(a->getAttributeAsVector3d("Point3"), qel::core::vector3df(10, 20, 0));
	}

	// The spline animator moves a node along its points; the host's array stays its own.
	QelSceneNode* node = empty();
	SceneNodeAddAnimator(node, spline);
	SceneNodeOnAnimate(node, 0);
	expectVector(*SceneNodeGetPosition(node), 0, 0, 0);
	// The spline starts at time 0 and moves at 2 points per second, so 500 ms give 0.5 * 2 = 1 and
	// the node stands exactly on points[1], whatever the tightness.
	SceneNodeOnAnimate(node, 500);
	expectVector(*SceneNodeGetPosition(node), 10, 0, 0);
	expectVector(points[2], 10, 20, 0);
	// Removal releases the node's reference. Without this step the drop below would return false,
	// because the node would still hold the animator.
	SceneNodeRemoveAnimator(node, spline);
	EXPECT_TRUE(engine<qel::scene::ISceneNode>(node)->getAnimators().empty());

	// The node holds the spline animator no more: the host's drop destroys it.
	EXPECT_TRUE(AttributeExchangingObjectDrop(&spline));
	// Drop takes the address of the handle and clears it, so the host is not left with a dangling
	// pointer.
	EXPECT_EQ(spline, nullptr);
	// The loop variable is a copy of each handle, so the drop clears the copy. The variables
	// circle, straight and rotation keep their old values and must not be used after this loop.
	for (QelAttributeExchangingObject* animator : {circle, straight, rotation})
		EXPECT_TRUE(AttributeExchangingObjectDrop(&animator));

	// Missing arrays give no animator.
	EXPECT_EQ(SceneManagerCreateFollowSplineAnimator(Scene, 0, nullptr, 3, 1, 0.5f, true, false), nullptr);
	EXPECT_EQ(SceneManagerCreateFollowSplineAnimator(Scene, 0, points, 0, 1, 0.5f, true, false), nullptr);
	EXPECT_EQ(SceneManagerCreateTextureAnimator(Scene, nullptr, 2, 100, true), nullptr);
	// The array exists and its one entry is null. With a count of 0 there is no animator, with a
	// count of 1 there is: the export checks the array and the count, not the entries.
	QelTexture* none[1] = {nullptr};
	EXPECT_EQ(SceneManagerCreateTextureAnimator(Scene, none, 0, 100, true), nullptr);
	QelAttributeExchangingObject* textures = SceneManagerCreateTextureAnimator(Scene, none, 1, 100, false);
	ASSERT_NE(textures, nullptr);
	{
		Attributes a(Device, textures);
		EXPECT_EQ(a->getAttributeAsInt("TimePerFrame"), 100);
		EXPECT_FALSE(a->getAttributeAsBool("Loop"));
	}
	EXPECT_TRUE(AttributeExchangingObjectDrop(&textures));

	// An animator named by the factories lands on its target.
	QelAttributeExchangingObject* named = SceneManagerCreateSceneNodeAnimator(Scene, "rotation", node);
	ASSERT_NE(named, nullptr);
	EXPECT_EQ(engine<qel::scene::ISceneNode>(node)->getAnimators().size(), 1u);
	// The drop gives up the reference of the creator but does not destroy the animator, hence
	// false. What remains is the node's reference, which the removal below releases.
	EXPECT_FALSE(AttributeExchangingObjectDrop(&named)) << "the node holds it";
	SceneNodeRemoveAnimators(node);
	EXPECT_TRUE(engine<qel::scene::ISceneNode>(node)->getAnimators().empty());
}

// A node's attributes through the SceneNode exports, a camera's through its own family's.
TEST_F(CapiScene, AttributesGoOutAndComeBackThroughTheNodeFamilies)
{
	auto* fileSystem = engine<qel::io::IFileSystem>(DeviceGetFileSystem(Device));
	qel::io::IAttributes* store = fileSystem->createAttributes();
	// Two names for one object: the exports write through the handle and the test reads and edits
	// through the engine interface, with nothing copied between them.
	QelAttributes* attributes = reinterpret_cast<QelAttributes*>(store);

	QelSceneNode* node = qelMeshSceneNodeAsSceneNode(cube(2.f, 31));
	SceneNodeSetName(node, "source");
	const QelVector3df position = v3(3, -4, 5);
	SceneNodeSetPosition(node, &position);
	SceneNodeSerializeAttributes(node, attributes, nullptr);
	EXPECT_EQ(store->getAttributeAsInt("Id"), 31);
	EXPECT_EQ(store->getAttributeAsVector3d("Position"), qel::core::vector3df(3, -4, 5));
	// Changing the id between writing and reading proves that the second node takes its values
	// from the store: 32 occurs nowhere else, while the name and position must arrive unchanged.
	store->setAttribute("Id", 32);
	QelSceneNode* other = qelMeshSceneNodeAsSceneNode(cube());
	SceneNodeDeserializeAttributes(other, attributes, nullptr);
	EXPECT_EQ(SceneNodeGetID(other), 32);
	EXPECT_STREQ(SceneNodeGetName(other), "source");
	expectVector(*SceneNodeGetPosition(other), 3, -4, 5);

	const QelVector3df eye = v3(0, 0, -5), target = v3(6, 7, 8);
	QelCameraSceneNode* camera = SceneManagerAddCameraSceneNode(Scene, nullptr, &eye, &target, -1, false);
	CameraSceneNodeSetNearValue(camera, 0.5f);
	CameraSceneNodeSetFarValue(camera, 900.f);
	// Empties the store, so that values found afterwards were written by the camera and are not
	// left over from the cube.
	store->clear();
	CameraSceneNodeSerializeAttributes(camera, attributes, nullptr);
	EXPECT_EQ(store->getAttributeAsVector3d("Target"), qel::core::vector3df(6, 7, 8));
	EXPECT_FLOAT_EQ(store->getAttributeAsFloat("ZNear"), 0.5f);
	EXPECT_FLOAT_EQ(store->getAttributeAsFloat("ZFar"), 900.f);
	// Edits the far value alone. The near value must come back as 0.5, which shows that the two
	// are not mixed up.
	store->setAttribute("ZFar", 333.f);
	CameraSceneNodeDeserializeAttributes(camera, attributes, nullptr);
	EXPECT_FLOAT_EQ(CameraSceneNodeGetFarValue(camera), 333.f);
	EXPECT_FLOAT_EQ(CameraSceneNodeGetNearValue(camera), 0.5f);
	// Releases the reference from createAttributes. This test holds the store directly and has no
	// Attributes object to do it.
	store->drop();
}

// Room for 2 when 5 match: 2 filled, the count stays; room for 10 when 3 match: the count drops to 3.
TEST_F(CapiScene, NodesFromTypeFillUpToTheCapacity)
{
	QelSceneNode* group = empty();
	QelSceneNode* cubes[5];
	for (QelSceneNode*& c : cubes)
	{
		c = qelMeshSceneNodeAsSceneNode(cube());
		// Moves the cubes below the group, so that the search from the group further down has a
		// limited subtree to look at.
		SceneNodeSetParent(c, group);
	}
	// The group is an empty node too, so a search of the whole scene finds four of them: the group
	// and these three. That is the 4 in the table below.
	for (int i = 0; i < 3; ++i)
		empty(group);

	const struct
	{
		QelSceneNodeType type;
		// What the caller says it has room for, passed in through count.
		uint32_t capacity;
		// What count holds after the call, the smaller of the capacity and the number of matches:
		// 2 for five cubes with room for 2, and 0 for the sphere that does not exist.
		uint32_t expected;
	} cases[] = {{QEL_SCENE_NODE_CUBE, 2, 2}, {QEL_SCENE_NODE_CUBE, 5, 5}, {QEL_SCENE_NODE_EMPTY, 10, 4},
		{QEL_SCENE_NODE_SPHERE, 4, 0}};
	for (const auto& c : cases)
	{
		// Longer than the entries the calls may fill and cleared for each case, so a write beyond
		// the capacity shows up as an entry that is no longer null.
		QelSceneNode* found[10];
		for (QelSceneNode*& f : found)
			f = nullptr;
		// Goes in as the capacity and comes back as the number filled, so it has to be set again
		// before each call.
		uint32_t count = c.capacity;
		SceneManagerGetSceneNodesFromType(Scene, c.type, found, &count, nullptr);
		EXPECT_EQ(count, c.expected);
		for (uint32_t i = 0; i < 10; ++i)
		{
			if (i < c.expected)
			{
				EXPECT_EQ(SceneNodeGetType(found[i]), c.type);
			}
			else
			{
				EXPECT_EQ(found[i], nullptr) << "nothing written past the nodes found";
			}
		}
	}
	QelSceneNode* found[5] = {};
	uint32_t count = 5;
	// Starting from the group gives the cubes in the order they were attached to it, which the
	// first and last entry confirm.
	SceneManagerGetSceneNodesFromType(Scene, QEL_SCENE_NODE_CUBE, found, &count, group);
	EXPECT_EQ(count, 5u);
	EXPECT_EQ(found[0], cubes[0]);
	EXPECT_EQ(found[4], cubes[4]);

	// A NULL array or no room: nothing happens.
	count = 3;
	// The count is left at 3 here and not set to 0, so a caller cannot take it for a number of
	// nodes found when the array is null.
	SceneManagerGetSceneNodesFromType(Scene, QEL_SCENE_NODE_CUBE, nullptr, &count, nullptr);
	EXPECT_EQ(count, 3u);
	count = 0;
	SceneManagerGetSceneNodesFromType(Scene, QEL_SCENE_NODE_CUBE, found, &count, nullptr);
	EXPECT_EQ(count, 0u);
}

// Lives on the stack of the test that uses it, so that test must take it off the node again before
// it ends.
class EndRecorder : public qel::scene::AnimationEndCallback
{
public:
	void OnAnimationEnd(qel::scene::IAnimatedMeshSceneNode* node) override
	{
		++Calls;
		Node = node;
	}
	int Calls = 0;
	qel::scene::IAnimatedMeshSceneNode* Node = nullptr;
};

TEST_F(CapiScene, AnimatedMeshNodeFramesSpeedsAndEndCallback)
{
	QelAnimatedMeshSceneNode* walker = animated("md2/walker.md2");
	ASSERT_NE(walker, nullptr);
	// The loop is set before the current frame, so that 12.5 lies inside the range of 8 to 20.
	EXPECT_TRUE(AnimatedMeshSceneNodeSetFrameLoop(walker, 8, 20));
	EXPECT_EQ(AnimatedMeshSceneNodeGetStartFrame(walker), 8);
	EXPECT_EQ(AnimatedMeshSceneNodeGetEndFrame(walker), 20);
	AnimatedMeshSceneNodeSetCurrentFrame(walker, 12.5f);
	EXPECT_FLOAT_EQ(AnimatedMeshSceneNodeGetFrameNr(walker), 12.5f);
	AnimatedMeshSceneNodeSetAnimationSpeed(walker, -7.5f);
	EXPECT_FLOAT_EQ(AnimatedMeshSceneNodeGetAnimationSpeed(walker), -7.5f);
	// Looping stays off for the rest of this test; the end callback is checked further down in
	// this state.
	AnimatedMeshSceneNodeSetLoopMode(walker, false);
	EXPECT_FALSE(AnimatedMeshSceneNodeGetLoopMode(walker));
	AnimatedMeshSceneNodeSetReadOnlyMaterials(walker, true);
	EXPECT_TRUE(AnimatedMeshSceneNodeIsReadOnlyMaterials(walker));
	// The frames of this mesh hold no skeleton, so there are no joints, and the tag query below
	// finds no tag either. Both must answer without failing.
	EXPECT_EQ(AnimatedMeshSceneNodeGetJointCount(walker), 0u);
	EXPECT_EQ(AnimatedMeshSceneNodeGetMD3TagTransformation(walker, stringOf("tag_head")), nullptr);

	EXPECT_TRUE(AnimatedMeshSceneNodeSetMD2AnimationByName(walker, "attack"));
	// The test remembers the start frame and compares it with that of another animation, so it
	// needs no knowledge of the actual frame numbers.
	const int32_t attackStart = AnimatedMeshSceneNodeGetStartFrame(walker);
	EXPECT_TRUE(AnimatedMeshSceneNodeSetMD2AnimationByName(walker, "run"));
	EXPECT_NE(AnimatedMeshSceneNodeGetStartFrame(walker), attackStart);
	EXPECT_FALSE(AnimatedMeshSceneNodeSetMD2AnimationByName(walker, "no such animation"));
	EXPECT_TRUE(AnimatedMeshSceneNodeSetMD2AnimationByType(walker, QEL_MD2_STAND));
	const QelVector3df zero = v3(0, 0, 0), one = v3(1, 1, 1);
	// A sphere mesh is an animated mesh too, but not of the MD2 kind, so a request for an MD2
	// animation has to be refused and not carried out on the wrong class.
	QelAnimatedMeshSceneNode* ball = SceneManagerAddAnimatedMeshSceneNode(Scene,
		SceneManagerAddSphereMesh(Scene, pathOf("ball"), 2.f, 6, 6), nullptr, -1, &zero, &zero, &one, false);
	ASSERT_NE(ball, nullptr);
	EXPECT_FALSE(AnimatedMeshSceneNodeSetMD2AnimationByType(ball, QEL_MD2_RUN)) << "not an MD2 mesh";

	// The end callback is the host's engine object, called once the loop ends.
	EndRecorder recorder;
	// The static_cast first yields the address of the callback interface within the recorder, and
	// that address becomes the handle. Casting the recorder directly would be wrong if the
	// interface did not lie at its start.
	AnimatedMeshSceneNodeSetAnimationEndCallback(walker, reinterpret_cast<QelAnimationEndCallback*>(
		static_cast<qel::scene::AnimationEndCallback*>(&recorder)));
	// Set after the MD2 calls above, which choose an animation with its own frames. The 2000 ms
	// between the two animation steps below are 2000 frames at this speed, far past the end frame
	// of 8.
	AnimatedMeshSceneNodeSetAnimationSpeed(walker, 1000.f);
	AnimatedMeshSceneNodeSetFrameLoop(walker, 0, 8);
	SceneNodeOnAnimate(qelAnimatedMeshSceneNodeAsSceneNode(walker), 1000);
	SceneNodeOnAnimate(qelAnimatedMeshSceneNodeAsSceneNode(walker), 3000);
	// Exactly one call, although the end was overrun many times over.
	EXPECT_EQ(recorder.Calls, 1);
	EXPECT_EQ(static_cast<void*>(recorder.Node), static_cast<void*>(walker));
	// The recorder is destroyed when this function returns, while the node lives until TearDown
	// drops the device. Leaving the callback set would leave the node with a pointer to a dead
	// object.
	AnimatedMeshSceneNodeSetAnimationEndCallback(walker, nullptr);

	QelAnimatedMesh* mesh = AnimatedMeshSceneNodeGetMesh(walker);
	// Sets the mesh that the node already uses, which must not release it on the way.
	AnimatedMeshSceneNodeSetMesh(walker, mesh);
	EXPECT_EQ(AnimatedMeshSceneNodeGetMesh(walker), mesh);
}

TEST_F(CapiScene, BonesOfASkinnedMesh)
{
	QelAnimatedMeshSceneNode* rig = animated("b3d/animated.b3d");
	ASSERT_NE(rig, nullptr);
	// Fatal, because the checks below use the ids 0 and 1 as valid and 2 as the first one past the
	// end.
	ASSERT_EQ(AnimatedMeshSceneNodeGetJointCount(rig), 2u);
	QelBoneSceneNode* arm = AnimatedMeshSceneNodeGetJointNodeByName(rig, "arm");
	ASSERT_NE(arm, nullptr);
	// Goes from the name to the node, to its index and back to the node; the handle must be the
	// same one at the end.
	EXPECT_EQ(AnimatedMeshSceneNodeGetJointNodeByID(rig, BoneSceneNodeGetBoneIndex(arm)), arm);
	EXPECT_NE(AnimatedMeshSceneNodeGetJointNodeByID(rig, 0), AnimatedMeshSceneNodeGetJointNodeByID(rig, 1));
	EXPECT_STREQ(SceneNodeGetName(qelBoneSceneNodeAsSceneNode(arm)), "arm");
	// A bone has no code of its own and reports the unknown type, so it cannot be found by
	// searching for a bone type.
	EXPECT_EQ(SceneNodeGetType(qelBoneSceneNodeAsSceneNode(arm)), code("unkn"));
	EXPECT_EQ(AnimatedMeshSceneNodeGetJointNodeByName(rig, "leg"), nullptr);
	EXPECT_EQ(AnimatedMeshSceneNodeGetJointNodeByID(rig, 2), nullptr);

	EXPECT_TRUE(BoneSceneNodeSetAnimationMode(arm, QEL_BONE_ANIMATION_UNANIMATED));
	EXPECT_EQ(BoneSceneNodeGetAnimationMode(arm), QEL_BONE_ANIMATION_UNANIMATED);
	BoneSceneNodeSetSkinningSpace(arm, QEL_BONE_SKINNING_GLOBAL);
	EXPECT_EQ(BoneSceneNodeGetSkinningSpace(arm), QEL_BONE_SKINNING_GLOBAL);
	AnimatedMeshSceneNodeSetJointMode(rig, QEL_JOINT_MODE_CONTROL);
	AnimatedMeshSceneNodeSetTransitionTime(rig, 0.5f);
	// The mode and the transition time are set before this call, so the joints are animated with
	// both in effect.
	AnimatedMeshSceneNodeAnimateJoints(rig, true);
	BoneSceneNodeUpdateAbsolutePositionOfAllChildren(arm);
	BoneSceneNodeOnAnimate(arm, 10);
	// The skeleton's hierarchy is visible in the scene tree: arm hangs below root, not directly
	// below the mesh node.
	EXPECT_EQ(SceneNodeGetParent(qelBoneSceneNodeAsSceneNode(arm)),
		qelBoneSceneNodeAsSceneNode(AnimatedMeshSceneNodeGetJointNodeByName(rig, "root")));
	EXPECT_NE(BoneSceneNodeGetBoundingBox(arm), nullptr);
}

TEST_F(CapiScene, BillboardLightVolumeAndDummyValues)
{
	const QelDimension2df size = {6, 4};
	const QelVector3df at = v3(1, 2, 3);
	QelBillboardSceneNode* board = SceneManagerAddBillboardSceneNode(Scene, nullptr, &size, &at, -1, 0xFF112233u,
		0xFF445566u);
	ASSERT_NE(board, nullptr);
	// Zero is not among the colours used, so an output that the export does not write shows in the
	// checks.
	uint32_t top = 0, bottom = 0;
	BillboardSceneNodeGetColor(board, &top, &bottom);
	EXPECT_EQ(top, 0xFF112233u);
	EXPECT_EQ(bottom, 0xFF445566u);
	BillboardSceneNodeSetColor2(board, 0x80ABCDEFu, 0x40123456u);
	BillboardSceneNodeGetColor(board, &top, &bottom);
	EXPECT_EQ(top, 0x80ABCDEFu);
	EXPECT_EQ(bottom, 0x40123456u);
	// The variant with one colour sets top and bottom alike. Both had different values before, so
	// a setter that reaches just one of them fails.
	BillboardSceneNodeSetColor(board, 0x01020304u);
	BillboardSceneNodeGetColor(board, &top, &bottom);
	EXPECT_EQ(top, 0x01020304u);
	EXPECT_EQ(bottom, 0x01020304u);
	EXPECT_FLOAT_EQ(BillboardSceneNodeGetSize(board)->Width, 6.f);
	EXPECT_FLOAT_EQ(BillboardSceneNodeGetSize(board)->Height, 4.f);
	// The order is height, bottom width, top width, unlike the width and height of the plain size.
	// Three different numbers make a swap visible.
	BillboardSceneNodeSetSize2(board, 9.f, 8.f, 2.f);
	float height = 0, bottomWidth = 0, topWidth = 0;
	BillboardSceneNodeGetSize2(board, &height, &bottomWidth, &topWidth);
	EXPECT_FLOAT_EQ(height, 9.f);
	EXPECT_FLOAT_EQ(bottomWidth, 8.f);
	EXPECT_FLOAT_EQ(topWidth, 2.f);
	const QelDimension2df other = {3, 5};
	BillboardSceneNodeSetSize(board, &other);
	EXPECT_FLOAT_EQ(BillboardSceneNodeGetSize(board)->Width, 3.f);
	EXPECT_FLOAT_EQ(BillboardSceneNodeGetSize(board)->Height, 5.f);

	const QelColorf color = {0.25f, 0.5f, 0.75f, 1.f};
	QelLightSceneNode* light = SceneManagerAddLightSceneNode(Scene, nullptr, &at, &color, 80.f, 12);
	ASSERT_NE(light, nullptr);
	EXPECT_FLOAT_EQ(LightSceneNodeGetRadius(light), 80.f);
	EXPECT_FLOAT_EQ(LightSceneNodeGetLightDataConst(light)->DiffuseColor.g, 0.5f);
	EXPECT_FLOAT_EQ(LightSceneNodeGetLightDataConst(light)->DiffuseColor.b, 0.75f);
	LightSceneNodeSetRadius(light, 40.f);
	// Setting the radius also rewrites the attenuation: its linear part becomes 1 / 40 = 0.025.
	EXPECT_FLOAT_EQ(LightSceneNodeGetLightData(light)->Attenuation.Y, 1.f / 40.f);
	LightSceneNodeSetLightType(light, QEL_LIGHT_SPOT);
	EXPECT_EQ(LightSceneNodeGetLightType(light), QEL_LIGHT_SPOT);
	LightSceneNodeEnableCastShadow(light, false);
	EXPECT_FALSE(LightSceneNodeGetCastShadow(light));
	// A copy of the light's record, so the changes below have no effect until the record is set as
	// a whole.
	QelLight data = *LightSceneNodeGetLightData(light);
	data.OuterCone = 33.f;
	data.InnerCone = 11.f;
	// Differs from the spot type set earlier, so the getter shows that the type was taken over
	// with the rest of the record.
	data.Type = QEL_LIGHT_DIRECTIONAL;
	LightSceneNodeSetLightData(light, &data);
	EXPECT_FLOAT_EQ(LightSceneNodeGetLightDataConst(light)->OuterCone, 33.f);
	EXPECT_FLOAT_EQ(LightSceneNodeGetLightDataConst(light)->InnerCone, 11.f);
	EXPECT_EQ(LightSceneNodeGetLightType(light), QEL_LIGHT_DIRECTIONAL);
	// Set through the light's own family and read through the general one, as both must reach the
	// same flag.
	LightSceneNodeSetVisible(light, false);
	EXPECT_FALSE(SceneNodeIsVisible(qelLightSceneNodeAsSceneNode(light)));

	const QelVector3df zero = v3(0, 0, 0), one = v3(1, 1, 1);
	// The segment counts 5 and 7 differ, as do the two colours, so U and V or foot and tail cannot
	// change places unnoticed.
	QelVolumeLightSceneNode* volume = SceneManagerAddVolumeLightSceneNode(Scene, nullptr, -1, 5, 7, 0xFF00FF00u,
		0x10203040u, &zero, &zero, &one);
	ASSERT_NE(volume, nullptr);
	EXPECT_EQ(VolumeLightSceneNodeGetSubDivideU(volume), 5u);
	EXPECT_EQ(VolumeLightSceneNodeGetSubDivideV(volume), 7u);
	EXPECT_EQ(VolumeLightSceneNodeGetFootColor(volume), 0xFF00FF00u);
	EXPECT_EQ(VolumeLightSceneNodeGetTailColor(volume), 0x10203040u);
	VolumeLightSceneNodeSetSubDivideU(volume, 9);
	VolumeLightSceneNodeSetSubDivideV(volume, 3);
	VolumeLightSceneNodeSetFootColor(volume, 0x11111111u);
	VolumeLightSceneNodeSetTailColor(volume, 0x22222222u);
	EXPECT_EQ(VolumeLightSceneNodeGetSubDivideU(volume), 9u);
	EXPECT_EQ(VolumeLightSceneNodeGetSubDivideV(volume), 3u);
	EXPECT_EQ(VolumeLightSceneNodeGetFootColor(volume), 0x11111111u);
	EXPECT_EQ(VolumeLightSceneNodeGetTailColor(volume), 0x22222222u);

	// The dummy's matrix places its children.
	QelDummyTransformationSceneNode* dummy = SceneManagerAddDummyTransformationSceneNode(Scene, nullptr, -1);
	QelSceneNode* child = empty(qelDummyTransformationSceneNodeAsSceneNode(dummy));
	// Points at the matrix inside the node. Writing its elements is all that is needed, with no
	// setter to call afterwards.
	QelMatrix4* matrix = DummyTransformationSceneNodeGetRelativeTransformationMatrix(dummy);
	matrix->M[12] = 11.f;
	matrix->M[13] = 22.f;
	matrix->M[14] = 33.f;
	// Parent before child again: the child sits at its parent's origin, so it ends up at the
	// dummy's translation of 11, 22 and 33.
	SceneNodeUpdateAbsolutePosition(qelDummyTransformationSceneNodeAsSceneNode(dummy));
	SceneNodeUpdateAbsolutePosition(child);
	expectVector(SceneNodeGetAbsolutePosition(child), 11, 22, 33);
}

TEST_F(CapiScene, MeshNodesShadowsAndSceneSettings)
{
	QelAnimatedMesh* ball = SceneManagerAddSphereMesh(Scene, pathOf("ball"), 2.f, 6, 6);
	QelAnimatedMesh* arrow = SceneManagerAddArrowMesh(Scene, pathOf("arrow2"), 1, 2, 4, 8, 1.f, 0.6f, 0.05f, 0.3f);
	ASSERT_TRUE(ball && arrow);
	// The size and segment counts differ from the first call, but the name decides: the existing
	// mesh comes back and the new numbers are ignored. Use a new name to get a different mesh, as
	// arrow2 does.
	EXPECT_EQ(SceneManagerAddSphereMesh(Scene, pathOf("ball"), 9.f, 3, 3), ball) << "cached under its name";
	QelMesh* ballMesh = AnimatedMeshGetMesh(ball, 0, 255, -1, -1);
	QelMesh* arrowMesh = AnimatedMeshGetMesh(arrow, 0, 255, -1, -1);
	const QelVector3df zero = v3(0, 0, 0), one = v3(1, 1, 1);
	QelMeshSceneNode* node = SceneManagerAddMeshSceneNode(Scene, ballMesh, nullptr, -1, &zero, &zero, &one, false);
	EXPECT_EQ(MeshSceneNodeGetMesh(node), ballMesh);
	MeshSceneNodeSetMesh(node, arrowMesh);
	EXPECT_EQ(MeshSceneNodeGetMesh(node), arrowMesh);
	MeshSceneNodeSetReadOnlyMaterials(node, true);
	EXPECT_TRUE(MeshSceneNodeIsReadOnlyMaterials(node));
	// The last argument decides about a missing mesh: with false there is no node, with true an
	// empty one is added that can be given a mesh later.
	EXPECT_EQ(SceneManagerAddMeshSceneNode(Scene, nullptr, nullptr, -1, &zero, &zero, &one, false), nullptr);
	EXPECT_NE(SceneManagerAddMeshSceneNode(Scene, nullptr, nullptr, -1, &zero, &zero, &one, true), nullptr);

	// The null driver has no stencil buffer; the node's answer passes through either way.
	QelShadowVolumeSceneNode* shadow = MeshSceneNodeAddShadowVolumeSceneNode(node, nullptr, 77, true, 500.f);
	// A null answer is accepted here and skips the checks in the block, so they prove something
	// only where the node supplies a shadow.
	if (shadow)
	{
		EXPECT_EQ(SceneNodeGetID(qelShadowVolumeSceneNodeAsSceneNode(shadow)), 77);
		EXPECT_EQ(SceneNodeGetType(qelShadowVolumeSceneNodeAsSceneNode(shadow)), code("shdw"));
		ShadowVolumeSceneNodeSetShadowMesh(shadow, ballMesh);
		ShadowVolumeSceneNodeUpdateShadowVolumes(shadow);
	}

	SceneManagerSetShadowColor(Scene, 0x96102030u);
	EXPECT_EQ(SceneManagerGetShadowColor(Scene), 0x96102030u);
	const QelColorf ambient = {0.1f, 0.2f, 0.3f, 0.4f};
	SceneManagerSetAmbientLight(Scene, &ambient);
	EXPECT_FLOAT_EQ(SceneManagerGetAmbientLight(Scene)->g, 0.2f);
	EXPECT_FLOAT_EQ(SceneManagerGetAmbientLight(Scene)->a, 0.4f);
	// Nothing is being drawn at this point, so there is no current pass.
	EXPECT_EQ(SceneManagerGetSceneNodeRenderPass(Scene), QEL_PASS_NONE);
	EXPECT_NE(SceneManagerGetMeshCache(Scene), nullptr);
	EXPECT_EQ(SceneManagerGetVideoDriver(Scene), DeviceGetVideoDriver(Device));
	EXPECT_EQ(SceneManagerGetFileSystem(Scene), DeviceGetFileSystem(Device));
	EXPECT_NE(SceneManagerGetParameters(Scene), nullptr);
	EXPECT_NE(SceneManagerGetSceneCollisionManager(Scene), nullptr);
	EXPECT_NE(SceneManagerGetGeometryCreator(Scene), nullptr);
	EXPECT_GT(SceneManagerGetMeshLoaderCount(Scene), 0u);
	EXPECT_NE(SceneManagerGetMeshLoader(Scene, 0), nullptr);
	// An index beyond the count gives null and does not read past the list.
	EXPECT_EQ(SceneManagerGetMeshLoader(Scene, 100000), nullptr);
	EXPECT_GT(SceneManagerGetSceneLoaderCount(Scene), 0u);
	// The default factory is the one entry, so index 0 in the next line must return exactly that.
	// The same holds for the animator factories.
	EXPECT_EQ(SceneManagerGetRegisteredSceneNodeFactoryCount(Scene), 1u);
	EXPECT_EQ(SceneManagerGetSceneNodeFactory(Scene, 0), SceneManagerGetDefaultSceneNodeFactory(Scene));
	EXPECT_EQ(SceneManagerGetRegisteredSceneNodeAnimatorFactoryCount(Scene), 1u);
	EXPECT_EQ(SceneManagerGetSceneNodeAnimatorFactory(Scene, 0), SceneManagerGetDefaultSceneNodeAnimatorFactory(Scene));

	// The type is packed like a node code, first letter in the lowest byte, here with three
	// letters and a zero on top: 0x006A626F.
	QelMeshWriter* writer = SceneManagerCreateMeshWriter(Scene, uint32_t('o') | uint32_t('b') << 8 | uint32_t('j') << 16);
	ASSERT_NE(writer, nullptr);
	// The writer belongs to the caller; it is released through the engine interface behind the
	// handle.
	engine<qel::scene::IMeshWriter>(writer)->drop();
	EXPECT_EQ(SceneManagerCreateMeshWriter(Scene, uint32_t('x') | uint32_t('y') << 8), nullptr);
	QelAnimatedMesh* skinned = SceneManagerCreateSkinnedMesh(Scene);
	ASSERT_NE(skinned, nullptr);
	EXPECT_TRUE(AnimatedMeshDrop(&skinned));

	// The true asks for the content to be cloned as well. The mesh nodes added above are what the
	// search in the second scene finds, while the mesh cache is shared and not copied.
	QelSceneManager* second = SceneManagerCreateNewSceneManager(Scene, true);
	ASSERT_NE(second, nullptr);
	EXPECT_EQ(SceneManagerGetMeshCache(second), SceneManagerGetMeshCache(Scene));
	EXPECT_NE(SceneManagerGetSceneNodeFromType(second, QEL_SCENE_NODE_MESH, nullptr), nullptr) << "cloned content";
	EXPECT_TRUE(SceneManagerDrop(&second));

	// Removes the nodes, so the node handles obtained above must not be used past this line.
	SceneManagerClear(Scene);
	EXPECT_EQ(SceneManagerGetSceneNodeFromType(Scene, QEL_SCENE_NODE_MESH, nullptr), nullptr);
}

// Counts what the scene reports during drawing. Lights is overwritten each frame; the other
// numbers add up over the frames and are not reset, so a test has to read them before it draws
// again.
class PassRecorder : public qel::scene::ILightManager
{
public:
	void OnPreRender(qel::core::array<qel::scene::ISceneNode*>& lights) override { Lights = lights.size(); }
	void OnPostRender() override { ++Frames; }
	// The passes that occur are separate bits, so they are collected in one mask and tested with a
	// bitwise and.
	void OnRenderPassPreRender(qel::scene::ERenderPass pass) override { Passes |= pass; }
	void OnRenderPassPostRender(qel::scene::ERenderPass) override {}
	void OnNodePreRender(qel::scene::ISceneNode*) override { ++Nodes; }
	void OnNodePostRender(qel::scene::ISceneNode*) override {}
	qel::u32 Lights = 0, Frames = 0, Passes = 0, Nodes = 0;
};

TEST_F(CapiScene, HostLightManagerSeesTheFrameAndCullingAndDeletionWork)
{
	// Created on the heap because it is reference-counted: the drop at the end of the test
	// destroys it, and no delete may follow.
	auto* recorder = new PassRecorder;
	// First to the interface, then to the handle, so that the handle carries the address of the
	// interface the engine calls.
	QelLightManager* manager = reinterpret_cast<QelLightManager*>(static_cast<qel::scene::ILightManager*>(recorder));
	int marker = 0;
	LightManagerSetUserData(manager, &marker);
	EXPECT_EQ(LightManagerGetUserData(manager), &marker);
	SceneManagerSetLightManager(Scene, manager);

	// The camera stands at z = -50 and looks towards z = 0. The cube at the origin is in view; the
	// other is moved to z = -500, behind the camera.
	const QelVector3df eye = v3(0, 0, -50), ahead = v3(0, 0, 0), behind = v3(0, 0, -500);
	const QelColorf white = {1, 1, 1, 1};
	SceneManagerAddCameraSceneNode(Scene, nullptr, &eye, &ahead, -1, true);
	SceneManagerAddLightSceneNode(Scene, nullptr, &eye, &white, 100, -1);
	QelSceneNode* seen = qelMeshSceneNodeAsSceneNode(cube());
	QelSceneNode* hidden = qelMeshSceneNodeAsSceneNode(cube());
	SceneNodeSetPosition(hidden, &behind);
	SceneManagerDrawAll(Scene);
	EXPECT_EQ(recorder->Frames, 1u);
	EXPECT_EQ(recorder->Lights, 1u);
	EXPECT_NE(recorder->Passes & QEL_PASS_SOLID, 0u);
	// Read after a single draw, since the number keeps growing with later frames.
	EXPECT_EQ(recorder->Nodes, 1u) << "the cube behind the camera is culled";
	EXPECT_FALSE(SceneManagerIsCulled(Scene, seen));
	EXPECT_TRUE(SceneManagerIsCulled(Scene, hidden));

	// Queueing does not detach the node, so the handle stays valid for the check below. The next
	// draw removes it, and hidden must not be used from then on.
	SceneManagerAddToDeletionQueue(Scene, hidden);
	EXPECT_EQ(SceneNodeGetParent(hidden), SceneManagerGetRootSceneNode(Scene)) << "deleted at the end of the frame";
	SceneManagerDrawAll(Scene);
	// The capacity of the array; after the call it has to be 1, as the cube in view is the one
	// left.
	uint32_t count = 5;
	QelSceneNode* cubes[5];
	SceneManagerGetSceneNodesFromType(Scene, QEL_SCENE_NODE_CUBE, cubes, &count, nullptr);
	EXPECT_EQ(count, 1u);

	// Taking the manager off the scene releases the scene's reference. In the reverse order the
	// drop would return false and the recorder would live on. After the drop, neither recorder nor
	// its counters may be read.
	SceneManagerSetLightManager(Scene, nullptr);
	EXPECT_TRUE(LightManagerDrop(&manager));
	EXPECT_EQ(manager, nullptr);
}

} // end namespace
