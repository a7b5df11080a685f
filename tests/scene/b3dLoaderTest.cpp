// B3D reader: the static and animated fixtures (counts, boxes, materials, joints, a pose through
// an animated mesh node), brush material rules, node matrices, shared vertices, key reduction,
// 16-bit buffer splitting and hostile files.
#include "scene/formats/CB3DMeshFileLoader.h"
#include "scene/IAnimatedMeshSceneNode.h"
#include "scene/ISkinnedMesh.h"
#include "stlPlyTestSupport.h"
#include "video/ITexture.h"
#include <cmath>
#include <limits>

using namespace qel;

namespace
{

// Byte builders for B3D chunks.
std::string ints(std::initializer_list<s32> v)
{
	// The packer appends each value to Bytes in call order, and the argument type picks the
	// encoding, so whole numbers go through here and floats through reals(). The two must not be
	// mixed for one field.
	test::SPacker p;
	for (s32 i : v)
		p(i);
	return p.Bytes;
}

std::string reals(std::initializer_list<f32> v)
{
	test::SPacker p;
	for (f32 f : v)
		p(f);
	return p.Bytes;
}

// The terminator is added as a counted one-character string, because appending the literal "\0"
// would add nothing: a C string ends at its first zero.
std::string text(const std::string& s)
{
	return s + std::string(1, '\0');
}

// Lays out a chunk as a four-byte tag, the body size and the body. The size counts the body alone,
// not the eight bytes of tag and size: an empty body gives size 0 and eight bytes in all. The tag
// must have at least four characters, since exactly four are copied.
std::string chunk(const char* tag, const std::string& body)
{
	return std::string(tag, 4) + ints({static_cast<s32>(body.size())}) + body;
}

// The version number 1 is part of the outer chunk's body, so the size in the header covers it as
// well as the chunks that follow.
std::string file(const std::string& body)
{
	return chunk("BB3D", ints({1}) + body);
}

// Builds a node that only translates: after the position come a scale of (1,1,1) and the rotation
// 1,0,0,0, which is the identity because the file stores w first. The children argument takes
// finished chunks joined end to end, such as meshes, keys, bones or further nodes.
std::string node(const std::string& name, core::vector3df pos, const std::string& children = "")
{
	return chunk("NODE", text(name) + reals({pos.X, pos.Y, pos.Z, 1, 1, 1, 1, 0, 0, 0}) + children);
}

// A mesh of the positions (no normals, no texture coordinates) and the index triples.
std::string mesh(std::initializer_list<core::vector3df> positions, const std::string& tris, s32 brush = -1)
{
	// Flags 0, no coordinate sets and set size 0, so each vertex is just its position, 12 bytes.
	// Adding a field to the loop below needs a matching change here.
	std::string v = ints({0, 0, 0});
	for (const core::vector3df& p : positions)
		v += reals({p.X, p.Y, p.Z});
	return chunk("MESH", ints({brush}) + chunk("VRTS", v) + tris);
}

// The brush id comes before the indices. With -1 the triangles name no brush of their own and the
// brush of the enclosing mesh applies, which the material tests rely on.
std::string tris(std::initializer_list<s32> ids, s32 brush = -1)
{
	test::SPacker p;
	p(brush);
	for (s32 i : ids)
		p(i);
	return chunk("TRIS", p.Bytes);
}

// The five floats are the texture's position (0,0), scale (1,1) and rotation 0, so coordinates
// pass through unchanged.
std::string texture(const std::string& name, s32 flags, s32 blend)
{
	return text(name) + ints({flags, blend}) + reals({0, 0, 1, 1, 0});
}

// The number of textures per brush is not written here. It stands once at the start of the BRUS
// chunk, before the first entry, so the caller must pass as many ids as that count says; the
// reader finds the next entry by it.
std::string brushEntry(f32 alpha, s32 fx, std::initializer_list<s32> textureIds)
{
	test::SPacker p;
	for (s32 t : textureIds)
		p(t);
	return text("b") + reals({1, 1, 1, alpha, 0}) + ints({1, fx}) + p.Bytes;
}

// Needs a mesh of three or more vertices, and leaves the choice of brush to that mesh.
const std::string Triangle = tris({0, 1, 2});

class B3dLoaderTest : public test::MeshFormatTest
{
protected:
	void SetUp() override
	{
		// The base fixture is set up before SceneManager is handed to the loader, and TearDown
		// goes the opposite way, releasing the loader before the base is torn down.
		MeshFormatTest::SetUp();
		Loader = new scene::CB3DMeshFileLoader(SceneManager);
	}

	void TearDown() override
	{
		Loader->drop();
		MeshFormatTest::TearDown();
	}

	// The result is also kept in Mesh, which is what buffer(), vertex() and skinned() look at
	// afterwards. The name given here turns up in log messages, as the empty-file case expects.
	scene::IAnimatedMesh* load(const std::string& bytes) { return MeshFormatTest::load(Loader, bytes, "memory.b3d"); }

	// The cast is unchecked, so call this only after a load that succeeded.
	scene::ISkinnedMesh* skinned() const { return static_cast<scene::ISkinnedMesh*>(Mesh); }

	const video::S3DVertex& vertex(u32 b, u32 i) const
	{
		// Straight from the buffers: getMesh(0) would pose the mesh at frame 0.
		return *skinned()->getMeshBuffers()[b]->getVertex(i);
	}

	// Loads through a real file, so that textures can be looked up relative to its path, which the
	// in-memory load() cannot offer. The mesh from an earlier load is released first because Mesh
	// is overwritten. A file that can't be opened records a failure and gives 0; EXPECT is used
	// since ASSERT can't be used in a function that returns a value.
	scene::IAnimatedMesh* loadFromDisk(const char* name)
	{
		if (Mesh)
			Mesh->drop();
		io::IReadFile* f = FileSystem->openReadFile((std::string(QEL_TEST_DATA) + "/" + name).c_str());
		EXPECT_TRUE(f) << name;
		Mesh = f ? Loader->createMesh(f) : 0;
		if (f)
			f->drop();
		return Mesh;
	}

	scene::CB3DMeshFileLoader* Loader = 0;
};

} // namespace

TEST_F(B3dLoaderTest, ExtensionAndRegistration)
{
	// Case doesn't matter, but the whole extension has to match: "b3ds" starts with "b3d" and is
	// still refused.
	EXPECT_TRUE(Loader->isALoadableFileExtension("a/b.B3D"));
	EXPECT_FALSE(Loader->isALoadableFileExtension("b.b3ds"));
	EXPECT_FALSE(Loader->createMesh(0));

	// The scene manager picks the reader by extension.
	scene::IAnimatedMesh* m = SceneManager->getMesh((std::string(QEL_TEST_DATA) + "/b3d/animated.b3d").c_str());
	ASSERT_TRUE(m);
	EXPECT_EQ(m->getMeshType(), scene::AnimatedMeshSkinned);
}

TEST_F(B3dLoaderTest, StaticFixture)
{
	// The recorder has to exist before the load, or the message about the skipped chunk would be
	// missed.
	test::RecordingLogger log;
	ASSERT_TRUE(loadFromDisk("b3d/static.b3d"));
	EXPECT_TRUE(log.has("Unknown chunk found in mesh base - skipping", LOG_INFORMATION));
	EXPECT_TRUE(skinned()->isStatic());
	ASSERT_EQ(skinned()->getJointCount(), 1u);
	EXPECT_STREQ(skinned()->getJointName(0), "static");

	ASSERT_EQ(Mesh->getMeshBufferCount(), 1u);
	// Two triangles make six indices, but the corners they share are stored once, giving four
	// vertices.
	EXPECT_EQ(buffer(0)->getVertexCount(), 4u);
	EXPECT_EQ(buffer(0)->getIndexCount(), 6u);
	EXPECT_EQ(buffer(0)->getVertexType(), video::EVT_STANDARD);
	// The node's translation (1,2,3) moves the unit quad.
	test::expectVec(Mesh->getBoundingBox().MinEdge, {1, 2, 3});
	test::expectVec(Mesh->getBoundingBox().MaxEdge, {2, 3, 3});

	const video::SMaterial& mat = buffer(0)->getMaterial();
	EXPECT_EQ(mat.Type, video::MaterialType::Solid);
	EXPECT_EQ(mat.Diffuse, video::SColor(255, 255, 0, 0));
	EXPECT_EQ(mat.Ambient, mat.Diffuse);
	EXPECT_FLOAT_EQ(mat.Shininess, 0.5f);
	EXPECT_TRUE(mat.Lighting);
	// "maps\wall.png" is found beside the mesh file.
	ASSERT_TRUE(mat.getTexture(0));
	// Only the end of the path is compared, because the part before it depends on where the test
	// data lies. The forward slash also shows that the backslash in the file was not taken as part
	// of the name.
	EXPECT_NE(std::string(mat.getTexture(0)->getName().getPath().c_str()).find("b3d/wall.png"), std::string::npos);

	// Without vertex colours the brush colour is used; coordinates scale by the texture's scale;
	// missing normals are the face normal.
	for (u32 i = 0; i < 4; ++i)
	{
		EXPECT_EQ(vertex(0, i).Color, video::SColor(255, 255, 0, 0));
		test::expectVec(vertex(0, i).Normal, {0, 0, 1});
	}
	EXPECT_FLOAT_EQ(vertex(0, 2).TCoords.X, 2.f);
	EXPECT_FLOAT_EQ(vertex(0, 2).TCoords.Y, 3.f);
}

TEST_F(B3dLoaderTest, AnimatedFixturePosedByANode)
{
	ASSERT_TRUE(loadFromDisk("b3d/animated.b3d"));
	scene::ISkinnedMesh* m = skinned();
	EXPECT_FALSE(m->isStatic());
	ASSERT_EQ(m->getJointCount(), 2u);
	scene::ISkinnedMesh::SJoint* root = m->getAllJoints()[0];
	scene::ISkinnedMesh::SJoint* arm = m->getAllJoints()[1];
	EXPECT_EQ(root->Name, "root");
	EXPECT_EQ(arm->Name, "arm");
	// The child entry must be the same object as in the flat joint list, not a copy, or posing one
	// would leave the other behind.
	ASSERT_EQ(root->Children.size(), 1u);
	EXPECT_EQ(root->Children[0], arm);
	test::expectVec(arm->GlobalMatrix.getTranslation(), {0, 5, 0});

	// File frames 1 and 11 are key frames 0 and 10.
	ASSERT_EQ(root->PositionKeys.size(), 2u);
	EXPECT_EQ(root->PositionKeys[1].frame, 10.f);
	ASSERT_EQ(arm->RotationKeys.size(), 2u);
	EXPECT_EQ(m->getFrameCount(), 10u);
	EXPECT_FLOAT_EQ(m->getAnimationSpeed(), 30.f);
	ASSERT_EQ(root->Weights.size(), 2u);
	EXPECT_FLOAT_EQ(root->Weights[1].strength, 0.5f);
	EXPECT_EQ(root->Weights[1].vertex_id, 2u);
	// Normals from the file stay as read.
	test::expectVec(vertex(0, 1).Normal, {1, 0, 0});

	// The node poses the loaded mesh itself, so the new positions can be read through vertex()
	// from the same buffers that held the rest pose.
	scene::IAnimatedMeshSceneNode* n = SceneManager->addAnimatedMeshSceneNode(Mesh);
	ASSERT_TRUE(n);
	n->setCurrentFrame(5);
	n->OnAnimate(0);
	// Root half way at (5,0,0); the arm turned 45 degrees, which takes its (0,1,0) to (s,c,0).
	const f32 s = std::sin(45 * core::DEGTORAD);
	const f32 c = std::cos(45 * core::DEGTORAD);
	// Vertex 0 follows the root alone: its rest x of 1 plus the root's 5 gives 6.
	test::expectVec(vertex(0, 0).Pos, {6, 0, 0});
	test::expectVec(vertex(0, 1).Pos, {5 + s, 5 + c, 0});
	// v2: half of root's (7,0,0) and half of the arm's (2,-5,0) turned, placed at (5,5,0).
	test::expectVec(vertex(0, 2).Pos, {(7 + 5 + 2 * c - 5 * s) / 2, (5 - 2 * s - 5 * c) / 2, 0});
	n->remove();
}

TEST_F(B3dLoaderTest, BrushMaterials)
{
	using video::MaterialType;
	// Texture 0 plain, 1 alpha, 2 masked, 3 sphere map, 4 blend 5 for the second slot.
	const std::string texs = chunk("TEXS", texture("plain.png", 0, 1) + texture("alpha.png", 2, 1)
		+ texture("mask.png", 4, 1) + texture("env.png", 0x40, 1) + texture("light.png", 0x10000, 5));
	// First and Second are texture ids for the brush's two slots, with -1 for an empty one. The
	// last three fields are the expected material.
	struct SCase
	{
		const char* Name;
		f32 Alpha;
		s32 Fx;
		s32 First, Second;
		MaterialType Type;
		bool Lighting, ZWrite;
	};
	// Depth writing is off for the two blended types, vertex alpha and alpha channel, and stays on
	// for the masked type. Lighting goes off for full bright and for the lightmap types. Brush
	// alpha below 1 wins over a second texture, so "two textures translucent" is vertex alpha and
	// keeps its lighting. When the first slot is empty, texture 1 moves into it and gives the same
	// result as "alpha texture".
	const SCase cases[] = {
		{"none", 1, 0, -1, -1, MaterialType::Solid, true, true},
		{"half alpha", 0.5f, 0, -1, -1, MaterialType::TransparentVertexAlpha, true, false},
		{"full bright", 1, 1, -1, -1, MaterialType::Solid, false, true},
		{"forced vertex alpha", 1, 0x20, 0, -1, MaterialType::TransparentVertexAlpha, true, false},
		{"alpha texture", 1, 0, 1, -1, MaterialType::TransparentAlphaChannel, true, false},
		{"masked texture", 1, 0, 2, -1, MaterialType::TransparentAlphaChannelRef, true, true},
		{"sphere map", 1, 0, 3, -1, MaterialType::SphereMap, true, true},
		{"lightmap", 1, 0, 0, 1, MaterialType::Lightmap, false, true},
		{"lightmap m2", 1, 0, 0, 4, MaterialType::LightmapM2, false, true},
		// The second-slot texture given first is moved to the second slot.
		{"swapped", 1, 0, 4, 0, MaterialType::LightmapM2, false, true},
		{"two textures translucent", 0.5f, 0, 0, 1, MaterialType::TransparentVertexAlpha, true, false},
		{"empty first slot closes up", 1, 0, -1, 1, MaterialType::TransparentAlphaChannel, true, false},
		// Alpha outside [0, 1] is clamped; not a number is opaque.
		{"alpha not a number", std::numeric_limits<f32>::quiet_NaN(), 0, -1, -1, MaterialType::Solid, true, true},
		{"alpha far above one", 1e30f, 0, -1, -1, MaterialType::Solid, true, true},
		{"alpha far below zero", -1e30f, 0, -1, -1, MaterialType::TransparentVertexAlpha, true, false},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		// The leading 2 matches the two ids in the entry, even where one or both are -1.
		const std::string brus = chunk("BRUS", ints({2}) + brushEntry(c.Alpha, c.Fx, {c.First, c.Second}));
		ASSERT_TRUE(load(file(texs + brus + node("n", {0, 0, 0}, mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, Triangle, 0)))));
		const video::SMaterial& mat = buffer(0)->getMaterial();
		EXPECT_EQ(mat.Type, c.Type);
		EXPECT_EQ(mat.Lighting, c.Lighting);
		EXPECT_EQ(mat.ZWriteEnable, c.ZWrite);
		// Bit 1 is full bright, which also turns ambient white whatever the brush colour is.
		if (c.Fx & 1)
		{
			EXPECT_EQ(mat.Ambient, video::SColor(255, 255, 255, 255));
		}
	}

	// fx 2, 4 and 0x10: vertex colours drive diffuse and ambient, flat shading, no culling.
	ASSERT_TRUE(load(file(chunk("BRUS", ints({0}) + brushEntry(1, 0x16, {}))
		+ node("n", {0, 0, 0}, mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, tris({0, 1, 2}, 0))))));
	// 0x16 is 0x10 + 4 + 2. Here the triangles name brush 0 and the mesh has none, so this also
	// covers a brush given by the TRIS chunk.
	const video::SMaterial& mat = buffer(0)->getMaterial();
	EXPECT_EQ(mat.ColorMaterial, video::ColorMaterialMode::DiffuseAndAmbient);
	EXPECT_FALSE(mat.GouraudShading);
	EXPECT_FALSE(mat.BackfaceCulling);

	// More than four textures: one warning per load, the extra ids are ignored.
	test::RecordingLogger log;
	// Four empty slots come first and the real texture is fifth, so the limit applies to the
	// declared slots and not to the textures in use.
	const std::string five = brushEntry(1, 0, {-1, -1, -1, -1, 0});
	// Both brushes break the limit, yet one warning is expected. The file has no nodes and still
	// loads.
	ASSERT_TRUE(load(file(texs + chunk("BRUS", ints({5}) + five + five))));
	u32 warnings = 0;
	for (const auto& l : log.Lines)
		warnings += l.Text.find("Too many textures used in one material") != std::string::npos;
	EXPECT_EQ(warnings, 1u);
}

TEST_F(B3dLoaderTest, NodeMatricesPlaceVertices)
{
	// The child's mesh moves by both translations; the parent's by its own.
	const std::string child = node("child", {10, 0, 0}, mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, Triangle));
	ASSERT_TRUE(load(file(node("parent", {1, 2, 3}, mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, Triangle) + child))));
	ASSERT_EQ(Mesh->getMeshBufferCount(), 2u);
	test::expectVec(vertex(0, 0).Pos, {1, 2, 3});
	test::expectVec(vertex(1, 0).Pos, {11, 2, 3});
	test::expectVec(vertex(1, 1).Pos, {12, 2, 3});

	// A node turned 90 degrees about Z and scaled by 2 turns and scales its vertices and normals.
	const f32 h = std::sqrt(0.5f);
	// Flag 1 says a normal follows each position, so a vertex is six floats. The positions are
	// (1,0,0), (0,1,0) and (2,0,0), all with normal (1,0,0).
	std::string v = ints({1, 0, 0});
	for (f32 x : {1.f, 0.f, 2.f})
		v += reals({x, x == 0 ? 1.f : 0.f, 0, 1, 0, 0});
	// Written out by hand because node() fixes scale and rotation. After the position come the
	// scale 2,2,2 and the rotation as w,x,y,z, so h,0,0,h is a quarter turn about Z.
	const std::string turned = chunk("NODE", text("t") + reals({0, 0, 0, 2, 2, 2, h, 0, 0, h})
		+ chunk("MESH", ints({-1}) + chunk("VRTS", v) + Triangle));
	ASSERT_TRUE(load(file(turned)));
	core::matrix4 r;
	// The constructor takes x,y,z,w, so this is the same rotation as in the file with w moved to
	// the end. The expected point is vertex 0 after scaling, (2,0,0), turned by the engine's own
	// matrix so that the direction of the turn agrees.
	core::quaternion(0, 0, h, h).getMatrixTransposed(r);
	core::vector3df expected(2, 0, 0);
	r.rotateVect(expected);
	test::expectVec(vertex(0, 0).Pos, expected);
	// The file normal is turned and scaled, not renormalised.
	EXPECT_NEAR(vertex(0, 0).Normal.getLength(), 2.f, 1e-4f);
}

TEST_F(B3dLoaderTest, SharedVerticesAreCopiedPerBuffer)
{
	test::RecordingLogger log;
	ASSERT_TRUE(load(file(node("n", {0, 0, 0},
		mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, tris({0, 1, 2}) + tris({1, 3, 2}))))));
	// Each TRIS chunk gets its own buffer. Vertices 1 and 2 are used by both, so four file
	// vertices become 3 + 3, and the indices of the second set (1, 3, 2) have to be renumbered to
	// fit a buffer of three.
	ASSERT_EQ(Mesh->getMeshBufferCount(), 2u);
	EXPECT_EQ(buffer(0)->getVertexCount(), 3u);
	EXPECT_EQ(buffer(1)->getVertexCount(), 3u);
	test::expectIndicesInRange(Mesh);
	EXPECT_TRUE(log.has("different meshbuffers linking to the same vertex", LOG_INFORMATION));
}

TEST_F(B3dLoaderTest, EqualKeysCollapse)
{
	// Xs holds the x of successive position keys, and Frames the key frames expected after
	// loading.
	struct SCase
	{
		const char* Name;
		std::vector<f32> Xs;
		std::vector<f32> Frames;
	};
	// A second joint's key at file frame 5 fixes the end frame at 4, so no key is appended.
	const SCase cases[] = {
		{"all equal", {3, 3, 3, 3, 3}, {0, 4}},
		{"a a b", {3, 3, 4}, {0, 1, 2, 4}},
		{"a b b b", {3, 4, 4, 4}, {0, 1, 3, 4}},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		// Flag 1 marks position keys, so each key is a frame number and three floats. Frames in
		// the file start at 1: key i is written as i + 1 and read back as i.
		std::string keys = ints({1});
		for (size_t i = 0; i < c.Xs.size(); ++i)
			keys += ints({static_cast<s32>(i) + 1}) + reals({c.Xs[i], 0, 0});
		// This node comes second in the file, which keeps the joint under test at index 0.
		const std::string end = node("end", {0, 0, 0}, chunk("KEYS", ints({1, 5}) + reals({0, 0, 0})));
		ASSERT_TRUE(load(file(node("k", {0, 0, 0}, chunk("KEYS", keys)) + end)));
		const auto& got = skinned()->getAllJoints()[0]->PositionKeys;
		ASSERT_EQ(got.size(), c.Frames.size());
		for (u32 i = 0; i < got.size(); ++i)
			EXPECT_EQ(got[i].frame, c.Frames[i]) << i;
	}
}

TEST_F(B3dLoaderTest, LargeMeshesSplitIntoSixteenBitBuffers)
{
	// 70,002 vertices in strips of separate triangles need two 16-bit buffers.
	const s32 count = 70002;
	test::SPacker v;
	v(0)(0)(0);
	test::SPacker t;
	t(-1);
	for (s32 i = 0; i < count; ++i)
	{
		v(static_cast<f32>(i))(0.f)(static_cast<f32>(i % 3));
		t(i);
	}
	ASSERT_TRUE(load(file(node("big", {0, 0, 0}, chunk("MESH", ints({-1}) + chunk("VRTS", v.Bytes) + chunk("TRIS", t.Bytes))))));
	ASSERT_EQ(Mesh->getMeshBufferCount(), 2u);
	// No vertex is used twice, so the split has no reason to copy any; the sums would differ from
	// count if one were lost or duplicated.
	EXPECT_EQ(buffer(0)->getVertexCount() + buffer(1)->getVertexCount(), static_cast<u32>(count));
	EXPECT_EQ(buffer(0)->getIndexCount() + buffer(1)->getIndexCount(), static_cast<u32>(count));
	test::expectIndicesInRange(Mesh);
}

TEST_F(B3dLoaderTest, HostileFiles)
{
	// A valid node put after the damaged parts below, to show that reading goes on past them.
	const std::string good = node("n", {0, 0, 0}, mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, Triangle));
	std::string deep = mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, Triangle);
	// Each pass wraps the previous result in another node, leaving the mesh 200 levels down.
	for (u32 i = 0; i < 200; ++i)
		deep = node("d", {0, 0, 0}, deep);
	// Each of these is only a tag and a size of 0, so the reader must step over the eight header
	// bytes to make progress.
	std::string zeros;
	for (u32 i = 0; i < 1000; ++i)
		zeros += std::string("ZERO") + ints({0});
	std::string past = node("n", {0, 0, 0}, mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, Triangle));
	// Bytes 4 to 7 are the size field just after the tag. The new size is close to the largest
	// s32, so adding it to a file offset could overflow; the real body stays as it was.
	past.replace(4, 4, ints({0x7ffffff0}));

	// Loads says whether a mesh is expected. Log is a part of the expected message, and an empty
	// one skips the log check.
	struct SCase
	{
		const char* Name;
		std::string Bytes;
		bool Loads;
		const char* Log;
		ELogLevel Level;
	};
	// Cases that expect an error give no mesh; those with a warning or information still load.
	// Vertex ids count from the mesh's first vertex: in the second mesh, which starts at 3, the
	// ids -3, -2 and 0 are vertices 0, 1 and 3, while -1 in a first mesh points before the start
	// and is refused. The brush count 0x40000000 times four bytes is 2^32, which wraps to 0 in 32
	// bits, so a size check done that way would let it through.
	const SCase cases[] = {
		{"empty", "", false, "B3D file is empty: memory.b3d", LOG_ERROR},
		{"wrong tag", chunk("BB3X", ints({1})), false, "No header found", LOG_ERROR},
		{"bare header", "BB3D", false, "No header found", LOG_ERROR},
		{"file size past the end", "BB3D" + ints({1000}) + ints({1}) + good, true, "cut short", LOG_WARNING},
		{"node size past its parent", file(past), true, "cut short", LOG_WARNING},
		{"negative chunk size", file(std::string("NODE") + ints({-20}) + good), true, "cut short", LOG_WARNING},
		{"zero-size chunks", file(zeros + good), true, "Unknown chunk found in mesh base", LOG_INFORMATION},
		{"deep nesting", file(deep), true, "nested too deeply", LOG_WARNING},
		{"too many coordinate sets", file(node("n", {0, 0, 0}, chunk("MESH", ints({-1}) + chunk("VRTS", ints({0, 3, 2}))))), false,
			"tex_coord_sets or tex_coord_set_size too big", LOG_ERROR},
		{"negative set size", file(node("n", {0, 0, 0}, chunk("MESH", ints({-1}) + chunk("VRTS", ints({0, 1, -1}))))), false,
			"tex_coord_sets or tex_coord_set_size too big", LOG_ERROR},
		{"vertex index too large", file(node("n", {0, 0, 0}, mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, tris({0, 1, 3})))), false,
			"Illegal vertex index found", LOG_ERROR},
		{"negative vertex index", file(node("n", {0, 0, 0}, mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, tris({0, 1, -1})))), false,
			"Illegal vertex index found", LOG_ERROR},
		{"weight for a vertex of no buffer", file(node("n", {0, 0, 0}, mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, Triangle)
			+ chunk("BONE", ints({7}) + reals({1}) + ints({-3}) + reals({1})))), true, "Weight has bad vertex id", LOG_INFORMATION},
		// Computed normals go back to the base vertices the buffer used, not to those after the
		// mesh's first vertex (of which there is only one here).
		{"ids reaching back into an earlier mesh", file(node("n", {0, 0, 0}, mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, Triangle)
			+ mesh({{1, 1, 0}}, tris({-3, -2, 0})))), true, "different meshbuffers linking", LOG_INFORMATION},
		{"brush texture count too large", file(chunk("BRUS", ints({0x40000000}) + brushEntry(1, 0, {})) + good), true,
			"B3D brush entry cut short", LOG_WARNING},
		{"negative brush texture count", file(chunk("BRUS", ints({-1}) + brushEntry(1, 0, {}))), false,
			"texture count out of range", LOG_ERROR},
		// Brushes repeat until the chunk ends, so a chunk with none is complete.
		{"brush chunk without brushes", file(chunk("BRUS", ints({1})) + good), true, "", LOG_INFORMATION},
		{"unknown brush and texture ids", file(chunk("BRUS", ints({1}) + brushEntry(1, 0, {99}))
			+ node("n", {0, 0, 0}, mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, tris({0, 1, 2}, 5), 9))), true, "", LOG_INFORMATION},
		{"coordinates that are not numbers", file(node("n", {0, 0, 0}, mesh({{std::numeric_limits<f32>::quiet_NaN(), 0, 0},
			{1, std::numeric_limits<f32>::infinity(), 0}, {0, 1, 0}}, Triangle))), true,
			"B3D coordinates that are not numbers set to 0", LOG_WARNING},
		{"unknown chunks in node and mesh", file(node("n", {0, 0, 0}, chunk("ABCD", "") + chunk("MESH", ints({-1}) + chunk("WXYZ", "x")))), true,
			"Unknown chunk found in mesh - skipping", LOG_INFORMATION},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		// A new recorder for each case keeps a message from an earlier one from satisfying the
		// check.
		test::RecordingLogger log;
		EXPECT_EQ(load(c.Bytes) != 0, c.Loads);
		if (*c.Log)
		{
			EXPECT_TRUE(log.has(c.Log, c.Level));
		}
		if (Mesh)
			test::expectIndicesInRange(Mesh);
	}
}

TEST_F(B3dLoaderTest, EveryTruncationOfTheFixturesIsSafe)
{
	for (const char* name : {"b3d/animated.b3d", "b3d/static.b3d"})
	{
		const std::string bytes = fixture(name);
		// Tries each prefix from empty to one byte short of the whole file.
		for (size_t n = 0; n < bytes.size(); ++n)
		{
			SCOPED_TRACE(n);
			// Refusing a shortened file is a valid outcome. Only those that load have to hold up
			// to the checks below.
			if (!load(bytes.substr(0, n)))
				continue;
			test::expectIndicesInRange(Mesh);
			// Asking for the last frame poses the mesh, which runs whatever keys and weights
			// survived the cut. The indices are checked again afterwards.
			Mesh->getMesh(static_cast<s32>(Mesh->getFrameCount()));
			test::expectIndicesInRange(Mesh);
		}
	}
}

TEST_F(B3dLoaderTest, TexturePathOptionAndClampFlags)
{
	// The in-memory file has no folder with textures beside it, so wall.png can only be found
	// through this option, which must be set before the load.
	SceneManager->getParameters()->setAttribute("B3D_TexturePath", (std::string(QEL_TEST_DATA) + "/b3d").c_str());
	// The two flags get different values, so resetting both to one fixed value would not pass as
	// restoring them.
	Driver->setTextureCreationFlag(video::TextureCreationFlag::Always32Bit, false);
	Driver->setTextureCreationFlag(video::TextureCreationFlag::CreateMipMaps, true);
	// 0x30 combines the clamp bits 0x10 for U and 0x20 for V.
	const std::string texs = chunk("TEXS", texture("wall.png", 0x30, 1));
	const std::string brus = chunk("BRUS", ints({1}) + brushEntry(1, 0, {0}));
	ASSERT_TRUE(load(file(texs + brus + node("n", {0, 0, 0}, mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, Triangle, 0)))));
	const video::SMaterial& mat = buffer(0)->getMaterial();
	EXPECT_TRUE(mat.getTexture(0));
	EXPECT_EQ(mat.Layers[0].TextureWrapU, video::TextureClamp::Clamp);
	EXPECT_EQ(mat.Layers[0].TextureWrapV, video::TextureClamp::Clamp);
	// The driver's creation flags are back as they were.
	EXPECT_FALSE(Driver->getTextureCreationFlag(video::TextureCreationFlag::Always32Bit));
	EXPECT_TRUE(Driver->getTextureCreationFlag(video::TextureCreationFlag::CreateMipMaps));
}
