// Vertex records, mesh buffers (common, skinned, dynamic), meshes and animated meshes.
#include "meshTestSupport.h"
#include "scene/SSkinMeshBuffer.h"
#include "scene/CDynamicMeshBuffer.h"
#include "scene/SAnimatedMesh.h"

using namespace qel;
using namespace qel::scene;
using video::S3DVertex;
using video::S3DVertex2TCoords;
using video::S3DVertexTangents;
using video::SColor;
using core::vector2df;
using core::vector3df;

TEST(Vertex, DefaultIsZeroAndKindsHaveTheirPitch)
{
	const S3DVertexTangents v;
	EXPECT_EQ(v.Pos, vector3df(0, 0, 0));
	EXPECT_EQ(v.Color.color, 0u);
	EXPECT_EQ(v.Tangent, vector3df(0, 0, 0));
	EXPECT_EQ(S3DVertex().getType(), video::EVT_STANDARD);
	EXPECT_EQ(S3DVertex2TCoords().getType(), video::EVT_2TCOORDS);
	EXPECT_EQ(v.getType(), video::EVT_TANGENTS);
	// Position 12, normal 12, colour 4 and texture coordinates 8 bytes make 36. A second
	// coordinate pair adds 8 for 44, and tangent plus binormal add 24 for 60.
	EXPECT_EQ(video::getVertexPitchFromType(video::EVT_STANDARD), 36u);
	EXPECT_EQ(video::getVertexPitchFromType(video::EVT_2TCOORDS), 44u);
	EXPECT_EQ(video::getVertexPitchFromType(video::EVT_TANGENTS), 60u);
	// A value outside the three kinds gives a pitch of 0.
	EXPECT_EQ(video::getVertexPitchFromType(static_cast<video::E_VERTEX_TYPE>(7)), 0u);
	EXPECT_STREQ(video::sBuiltInVertexTypeNames[video::EVT_2TCOORDS], "2tcoords");
}

TEST(Vertex, EqualityIsTolerantForVectorsAndExactForColour)
{
	// Every case changes at most one field of this vertex, so a failure points at the comparison
	// of that field.
	const S3DVertex base(1, 2, 3, 0, 1, 0, SColor(0xFF102030), 0.5f, 0.25f);
	struct Case
	{
		const char* what;
		S3DVertex other;
		bool equal;
	} cases[] = {
		{"same", base, true},
		{"position within 1e-6", S3DVertex(1.0000005f, 2, 3, 0, 1, 0, SColor(0xFF102030), 0.5f, 0.25f), true},
		{"position beyond 1e-6", S3DVertex(1.00001f, 2, 3, 0, 1, 0, SColor(0xFF102030), 0.5f, 0.25f), false},
		{"normal differs", S3DVertex(1, 2, 3, 1, 0, 0, SColor(0xFF102030), 0.5f, 0.25f), false},
		{"colour differs by one", S3DVertex(1, 2, 3, 0, 1, 0, SColor(0xFF102031), 0.5f, 0.25f), false},
		{"tcoords differ", S3DVertex(1, 2, 3, 0, 1, 0, SColor(0xFF102030), 0.5f, 0.3f), false},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(base == c.other, c.equal) << c.what;
		// equal vertices are unordered, different ones ordered one way
		EXPECT_EQ(!(base < c.other) && !(c.other < base), c.equal) << c.what;
		// At most one direction may hold, otherwise sorting or an ordered lookup by vertex would
		// break.
		EXPECT_FALSE(base < c.other && c.other < base) << c.what;
	}
}

// In each pair the fields after the named one are larger in the lesser vertex (9 against 0), so a
// comparison that skipped the named field would give the opposite answer. The colour pair has the
// top bit set on one side only: read as signed, 0x80000000 would be negative and sort first.
TEST(Vertex, OrderComparesFieldsInTurn)
{
	// each pair: first < second, decided by the named field while the earlier fields are equal
	struct Case
	{
		const char* field;
		S3DVertex less, greater;
	} cases[] = {
		{"Pos.X", S3DVertex(0, 9, 9, 9, 9, 9, SColor(9), 9, 9), S3DVertex(1, 0, 0, 0, 0, 0, SColor(0), 0, 0)},
		{"Pos.Z", S3DVertex(1, 1, 0, 9, 9, 9, SColor(9), 9, 9), S3DVertex(1, 1, 1, 0, 0, 0, SColor(0), 0, 0)},
		{"Normal", S3DVertex(1, 1, 1, 0, 9, 9, SColor(9), 9, 9), S3DVertex(1, 1, 1, 1, 0, 0, SColor(0), 0, 0)},
		{"Color as unsigned", S3DVertex(1, 1, 1, 1, 1, 1, SColor(0x7FFFFFFF), 9, 9),
			S3DVertex(1, 1, 1, 1, 1, 1, SColor(0x80000000), 0, 0)},
		{"TCoords", S3DVertex(1, 1, 1, 1, 1, 1, SColor(1), 0, 9), S3DVertex(1, 1, 1, 1, 1, 1, SColor(1), 1, 0)},
	};
	for (const Case& c : cases)
	{
		EXPECT_TRUE(c.less < c.greater) << c.field;
		EXPECT_FALSE(c.greater < c.less) << c.field;
	}

	S3DVertexTangents t1(vector3df(1, 1, 1), vector3df(0, 1, 0), SColor(1), vector2df(0, 0), vector3df(0, 0, 0),
		vector3df(5, 5, 5));
	S3DVertexTangents t2(t1);
	t2.Tangent.X = 1;
	EXPECT_TRUE(t1 < t2);
	// Restoring t2 first leaves the binormal as the sole difference, so the result cannot come
	// from the tangent changed above.
	t2 = t1;
	t2.Binormal.Z = 6;
	EXPECT_TRUE(t1 < t2);
	EXPECT_FALSE(t1 == t2);

	// two light-map corners that differ only in the second coordinate stay apart
	S3DVertex2TCoords l1(vector3df(1, 1, 1), vector3df(), SColor(1), vector2df(0, 0), vector2df(0, 0));
	S3DVertex2TCoords l2(l1);
	l2.TCoords2.Y = 0.5f;
	EXPECT_TRUE(l1 < l2);
	EXPECT_FALSE(l2 < l1);
}

TEST(MeshBuffer, CountersHintsAndSelectors)
{
	SMeshBuffer b;
	EXPECT_EQ(b.getChangedID_Vertex(), 1u);
	EXPECT_EQ(b.getChangedID_Index(), 1u);
	EXPECT_EQ(b.getHardwareMappingHint_Vertex(), MappingNever);
	EXPECT_EQ(b.getIndexType(), video::IndexType16);
	// A new buffer starts with a box around the origin that is not derived from vertices.
	// Recalculating while it is still empty, at the end of this test, shrinks the box to the
	// single point (0, 0, 0).
	EXPECT_EQ(b.getBoundingBox().MinEdge, vector3df(-1, -1, -1));

	// Each counter starts at 1 and rises twice: once for its own buffer type and once for the call
	// without an argument, which covers both. BufferNone changes neither, hence 3 and 3.
	b.setDirty(BufferVertex);
	b.setDirty(BufferIndex);
	b.setDirty();
	b.setDirty(BufferNone);
	EXPECT_EQ(b.getChangedID_Vertex(), 3u);
	EXPECT_EQ(b.getChangedID_Index(), 3u);

	// A hint given for one buffer type leaves the other alone; without a type it is applied to
	// both.
	b.setHardwareMappingHint(MappingStream, BufferIndex);
	EXPECT_EQ(b.getHardwareMappingHint_Vertex(), MappingNever);
	EXPECT_EQ(b.getHardwareMappingHint_Index(), MappingStream);
	b.setHardwareMappingHint(MappingStatic);
	EXPECT_EQ(b.getHardwareMappingHint_Vertex(), MappingStatic);
	EXPECT_EQ(b.getHardwareMappingHint_Index(), MappingStatic);

	b.recalculateBoundingBox();
	EXPECT_EQ(b.getBoundingBox().MinEdge, vector3df(0, 0, 0));
	EXPECT_EQ(b.getBoundingBox().MaxEdge, vector3df(0, 0, 0));
}

TEST(MeshBuffer, AppendOffsetsIndicesAndGrowsTheBox)
{
	SMeshBuffer* b = test::makeBuffer({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
	const S3DVertex more[3] = {S3DVertex(5, 0, 0, 0, 0, 0, SColor(0), 0, 0), S3DVertex(5, 5, 0, 0, 0, 0, SColor(0), 0, 0),
		S3DVertex(-2, 0, 0, 0, 0, 0, SColor(0), 0, 0)};
	// These count from the start of the appended vertices. append adds the 3 vertices already
	// present, so 2, 1, 0 are stored as 5, 4, 3.
	const u16 moreIndices[3] = {2, 1, 0};
	b->append(more, 3, moreIndices, 3);
	ASSERT_EQ(b->getVertexCount(), 6u);
	ASSERT_EQ(b->getIndexCount(), 6u);
	EXPECT_EQ(b->Indices[3], 5);
	EXPECT_EQ(b->Indices[5], 3);
	// append has widened the box by itself, with no call to recalculateBoundingBox: X now reaches
	// from -2 to 5.
	EXPECT_EQ(b->getBoundingBox().MinEdge, vector3df(-2, 0, 0));
	EXPECT_EQ(b->getBoundingBox().MaxEdge, vector3df(5, 5, 0));

	// the buffer's own storage is not appended to itself
	b->append(b->getVertices(), b->getVertexCount(), b->getIndices(), b->getIndexCount());
	EXPECT_EQ(b->getVertexCount(), 6u);
	EXPECT_EQ(b->getIndexCount(), 6u);
	b->drop();
}

TEST(MeshBuffer, AppendThatWouldWrapSixteenBitIndicesIsRefused)
{
	// The logger has to exist before the append, because it becomes the log sink in its
	// constructor and puts the previous sink back when it is destroyed.
	test::RecordingLogger log;
	SMeshBuffer b;
	for (u32 i = 0; i < 65000; ++i)
		b.Vertices.pushBack(S3DVertex());
	core::array<S3DVertex> more;
	for (u32 i = 0; i < 600; ++i)
		more.pushBack(S3DVertex());
	// Offset by 65000, index 599 would become 65599, which wraps to 63 in 16 bits and would name
	// an unrelated vertex. The refusal covers the whole call, so neither vertices nor indices are
	// added.
	const u16 tri[3] = {0, 1, 599};
	b.append(more.pointer(), 600, tri, 3);
	EXPECT_EQ(b.getVertexCount(), 65000u);
	EXPECT_EQ(b.getIndexCount(), 0u);
	EXPECT_TRUE(log.has("16-bit", LOG_WARNING));

	// exactly up to the limit is fine: the last index is 65534
	const u16 last[3] = {0, 1, 534};
	b.append(more.pointer(), 535, last, 3);
	EXPECT_EQ(b.getVertexCount(), 65535u);
	EXPECT_EQ(b.Indices[2], 65534);
}

TEST(SkinMeshBuffer, ConvertsForwardOnlyAndKeepsTheStandardPart)
{
	SSkinMeshBuffer b;
	EXPECT_EQ(b.getVertexType(), video::EVT_STANDARD);
	b.Vertices_Standard.pushBack(S3DVertex(1, 2, 3, 0, 1, 0, SColor(0xFF00FF00), 0.5f, 0.75f));
	b.Vertices_Standard.pushBack(S3DVertex(-1, 0, 4, 0, 1, 0, SColor(0xFF00FF00), 0.f, 0.f));

	// The vertices move to the list of the new kind and the old list is emptied, so code that
	// reads a list directly must look at getVertexType first. The second coordinates start at
	// zero.
	b.convertTo2TCoords();
	EXPECT_EQ(b.getVertexType(), video::EVT_2TCOORDS);
	EXPECT_EQ(b.Vertices_Standard.size(), 0u);
	ASSERT_EQ(b.getVertexCount(), 2u);
	EXPECT_EQ(b.Vertices_2TCoords[0].TCoords, vector2df(0.5f, 0.75f));
	EXPECT_EQ(b.Vertices_2TCoords[0].TCoords2, vector2df(0, 0));

	b.convertTo2TCoords(); // not from kind 1
	EXPECT_EQ(b.Vertices_2TCoords.size(), 2u);

	// Tangents can be reached from the two-coordinate kind as well. getPosition and getVertex read
	// from whichever list is current, so they work the same before and after.
	b.convertToTangents();
	EXPECT_EQ(b.getVertexType(), video::EVT_TANGENTS);
	EXPECT_EQ(b.Vertices_2TCoords.size(), 0u);
	EXPECT_EQ(b.getPosition(1), vector3df(-1, 0, 4));
	EXPECT_EQ(b.getVertex(0)->Color.color, 0xFF00FF00u);

	// the box follows the vertices only while it is marked stale
	b.recalculateBoundingBox();
	EXPECT_EQ(b.getBoundingBox().MinEdge, vector3df(-1, 0, 3));
	// Writing through the returned reference does not mark the box stale, so the next
	// recalculation leaves MinEdge.X at -1. Code that moves vertices this way must set
	// BoundingBoxNeedsRecalculated itself to get -10.
	b.getPosition(1).X = -10;
	b.recalculateBoundingBox();
	EXPECT_EQ(b.getBoundingBox().MinEdge.X, -1.f);
	b.BoundingBoxNeedsRecalculated = true;
	b.recalculateBoundingBox();
	EXPECT_EQ(b.getBoundingBox().MinEdge.X, -10.f);
}

TEST(VertexBuffer, ChangingTheKindKeepsTheStandardPart)
{
	CVertexBuffer vb(video::EVT_TANGENTS);
	EXPECT_EQ(vb.stride(), 60u);
	// push_back takes a plain S3DVertex whatever the buffer's kind, so the tangent has to be
	// written separately through the raw data, cast to the current kind.
	vb.push_back(S3DVertex(1, 2, 3, 0, 0, 1, SColor(7), 0.1f, 0.2f));
	static_cast<S3DVertexTangents*>(vb.getData())[0].Tangent.set(1, 0, 0);
	// Neither the push nor the write through getData has raised the change counter.
	EXPECT_EQ(vb.getChangedID(), 1u);

	test::RecordingLogger log;
	// An unknown kind is reported and otherwise ignored: the type and the stored vertex stay as
	// they were.
	vb.setType(static_cast<video::E_VERTEX_TYPE>(9));
	EXPECT_TRUE(log.has("Unknown vertex type", LOG_ERROR));
	EXPECT_EQ(vb.getType(), video::EVT_TANGENTS);
	EXPECT_EQ(vb.size(), 1u);

	// The tangent set above is lost here, since the new kind has no place for it, and TCoords2 has
	// no source and becomes zero. The data pointer is fetched again afterwards because the
	// elements are now 44 bytes apart instead of 60.
	vb.setType(video::EVT_2TCOORDS);
	EXPECT_EQ(vb.stride(), 44u);
	ASSERT_EQ(vb.size(), 1u);
	const S3DVertex2TCoords& v = static_cast<S3DVertex2TCoords*>(vb.getData())[0];
	EXPECT_EQ(v.Pos, vector3df(1, 2, 3));
	EXPECT_EQ(v.Color.color, 7u);
	EXPECT_EQ(v.TCoords, vector2df(0.1f, 0.2f));
	EXPECT_EQ(v.TCoords2, vector2df(0, 0));
	EXPECT_EQ(vb.getLast().Normal, vector3df(0, 0, 1));
}

TEST(IndexBuffer, SixteenBitListsKeepTheLowBits)
{
	CIndexBuffer ib(video::IndexType32);
	EXPECT_EQ(ib.stride(), 4u);
	ib.push_back(70000);
	ib.push_back(5);
	EXPECT_EQ(ib.at(0), 70000u);
	// Narrowing converts the stored values without a range check: 70000 becomes 70000 - 65536 =
	// 4464, while 5 survives unchanged.
	ib.setType(video::IndexType16);
	EXPECT_EQ(ib.stride(), 2u);
	EXPECT_EQ(ib.at(0), 70000u & 0xFFFFu);
	EXPECT_EQ(ib.getLast(), 5u);
	// The same cut applies to values pushed into a list that is already 16-bit: 65539 is stored as
	// 3.
	ib.push_back(65536 + 3);
	EXPECT_EQ(ib.at(2), 3u);
	ib.setValue(1, 9);
	// pointer() is untyped, so the cast must match the current width; read as u32, element 1 would
	// cover two neighbouring indices.
	EXPECT_EQ(static_cast<u16*>(ib.pointer())[1], 9);
}

TEST(DynamicMeshBuffer, ForwardsToItsVertexAndIndexObjects)
{
	CDynamicMeshBuffer b(video::EVT_STANDARD, video::IndexType32);
	EXPECT_EQ(b.getIndexType(), video::IndexType32);
	b.getVertexBuffer().push_back(S3DVertex(1, 1, 1, 0, 0, 0, SColor(0), 0, 0));
	b.getVertexBuffer().push_back(S3DVertex(-1, 2, 0, 0, 0, 0, SColor(0), 0, 0));
	// This value needs the 32-bit type chosen above. It names no vertex of this buffer, which does
	// no harm here as the index is only read back.
	b.getIndexBuffer().push_back(100000);
	EXPECT_EQ(b.getVertexCount(), 2u);
	EXPECT_EQ(b.getIndexCount(), 1u);
	// getIndices returns a 16-bit pointer even for 32-bit lists, so indexAt checks the type and
	// casts before indexing.
	EXPECT_EQ(test::indexAt(&b, 0), 100000u);
	b.recalculateBoundingBox();
	EXPECT_EQ(b.getBoundingBox().MinEdge, vector3df(-1, 1, 0));
	EXPECT_EQ(b.getPosition(1), vector3df(-1, 2, 0));

	// The index counter goes from 1 to 2 and the vertex hint changes, while the other object of
	// each pair stays untouched. The two vertex pushes have not moved the vertex counter either.
	b.setDirty(BufferIndex);
	b.setHardwareMappingHint(MappingDynamic, BufferVertex);
	EXPECT_EQ(b.getChangedID_Index(), 2u);
	EXPECT_EQ(b.getChangedID_Vertex(), 1u);
	EXPECT_EQ(b.getHardwareMappingHint_Vertex(), MappingDynamic);
	EXPECT_EQ(b.getHardwareMappingHint_Index(), MappingNever);

	// replacing takes a reference to the new object first, null keeps the old one
	CVertexBuffer* vb = new CVertexBuffer(video::EVT_TANGENTS);
	b.setVertexBuffer(vb);
	EXPECT_EQ(vb->getReferenceCount(), 2);
	EXPECT_EQ(b.getVertexType(), video::EVT_TANGENTS);
	// Setting the object that is already in place must leave the count at 2. Releasing the old
	// reference before taking the new one could destroy the object when the buffer is its only
	// owner.
	b.setVertexBuffer(vb);
	EXPECT_EQ(vb->getReferenceCount(), 2);
	b.setVertexBuffer(0);
	EXPECT_EQ(&b.getVertexBuffer(), vb);
	vb->drop();
}

TEST(Mesh, HoldsBuffersAndFindsTheLastByMaterial)
{
	SMesh* mesh = new SMesh;
	// A null buffer is ignored, which is why the count below is 3 and not 4.
	mesh->addMeshBuffer(0);
	SMeshBuffer* a = test::makeBuffer({{0, 0, 0}, {1, 1, 1}}, {});
	SMeshBuffer* b = test::makeBuffer({{-3, 0, 0}}, {});
	SMeshBuffer* c = test::makeBuffer({{0, 0, 9}}, {});
	// This is the one difference in material: a and b keep equal default materials, so the search
	// for a default SMaterial has two matches and returns b, the later one.
	c->Material.Wireframe = true;
	mesh->addMeshBuffer(a);
	mesh->addMeshBuffer(b);
	mesh->addMeshBuffer(c);
	EXPECT_EQ(mesh->getMeshBufferCount(), 3u);
	EXPECT_EQ(a->getReferenceCount(), 2);
	EXPECT_EQ(mesh->getMeshBuffer(3), nullptr);
	EXPECT_EQ(mesh->getMeshBuffer(video::SMaterial()), b);
	EXPECT_EQ(mesh->getMeshBuffer(c->Material), c);

	// Each edge comes from another buffer: X -3 from b, X and Y 1 from a, and Z 9 from c.
	mesh->recalculateBoundingBox();
	EXPECT_EQ(mesh->getBoundingBox().MinEdge, vector3df(-3, 0, 0));
	EXPECT_EQ(mesh->getBoundingBox().MaxEdge, vector3df(1, 1, 9));

	mesh->setMaterialFlag(video::MaterialFlag::Lighting, false);
	EXPECT_FALSE(a->Material.Lighting);
	mesh->setHardwareMappingHint(MappingStatic, BufferVertex);
	EXPECT_EQ(c->getHardwareMappingHint_Vertex(), MappingStatic);
	mesh->setDirty();
	EXPECT_EQ(b->getChangedID_Index(), 2u);

	// Clearing returns the mesh's references and resets the box. The buffers live on through the
	// test's own references, which are dropped at the end.
	mesh->clear();
	EXPECT_EQ(mesh->getMeshBufferCount(), 0u);
	EXPECT_EQ(a->getReferenceCount(), 1);
	EXPECT_EQ(mesh->getBoundingBox().MaxEdge, vector3df(0, 0, 0));
	mesh->drop();
	a->drop();
	b->drop();
	c->drop();
}

TEST(AnimatedMesh, FramesForwardingAndBox)
{
	SMesh* m0 = test::meshWith(test::makeBuffer({{0, 0, 0}, {1, 1, 1}}, {0, 1, 1}));
	SMesh* m1 = test::meshWith(test::makeBuffer({{-5, 0, 0}}, {}));
	SAnimatedMesh* am = new SAnimatedMesh(m0, AnimatedMeshOBJ);
	EXPECT_EQ(am->getMeshType(), AnimatedMeshOBJ);
	EXPECT_EQ(am->getAnimationSpeed(), 25.f);
	// The constructor has already taken the box of the first frame, before any recalculation.
	EXPECT_EQ(am->getBoundingBox().MaxEdge, vector3df(1, 1, 1));
	am->addMesh(m1);
	EXPECT_EQ(m1->getReferenceCount(), 2);
	EXPECT_EQ(am->getFrameCount(), 2u);
	// Frame numbers are clamped to the existing range: 7 gives the last frame and -1 the first.
	EXPECT_EQ(am->getMesh(1), m1);
	EXPECT_EQ(am->getMesh(7), m1) << "frames past the end give the last frame";
	EXPECT_EQ(am->getMesh(-1), m0);
	// Buffer queries on the animated mesh are answered by frame 0, so the count is 1 although two
	// frames with one buffer each are held.
	EXPECT_EQ(am->getMeshBufferCount(), 1u);
	EXPECT_EQ(am->getMeshBuffer(0u), m0->getMeshBuffer(0u));
	am->recalculateBoundingBox();
	EXPECT_EQ(am->getBoundingBox().MinEdge, vector3df(-5, 0, 0));
	// Unlike the buffer queries, setDirty reaches the later frame too.
	am->setDirty(BufferVertex);
	EXPECT_EQ(m1->getMeshBuffer(0u)->getChangedID_Vertex(), 2u);
	am->drop();
	EXPECT_EQ(m0->getReferenceCount(), 1);
	m0->drop();
	m1->drop();

	// Without frames there is nothing to clamp to, so mesh and buffer queries return null and the
	// box is a point at the origin.
	SAnimatedMesh empty;
	EXPECT_EQ(empty.getMesh(0), nullptr);
	EXPECT_EQ(empty.getMeshBuffer(0u), nullptr);
	EXPECT_EQ(empty.getBoundingBox().MaxEdge, vector3df(0, 0, 0));
}

TEST(MeshHandles, BaseInterfacesSitAtTheObjectAddress)
{
	// the C interface passes one pointer for every family a handle belongs to
	SAnimatedMesh animated;
	// static_cast between related classes adjusts the address when a base does not sit at the
	// start, but a trip through void* cannot. Equal addresses mean a void pointer taken from one
	// of these types can be read as the other; adding or reordering base classes can break that.
	EXPECT_EQ(static_cast<void*>(static_cast<IMesh*>(&animated)), static_cast<void*>(static_cast<IAnimatedMesh*>(&animated)));
	CDynamicMeshBuffer dynamic(video::EVT_STANDARD, video::IndexType16);
	EXPECT_EQ(static_cast<void*>(static_cast<IMeshBuffer*>(&dynamic)),
		static_cast<void*>(static_cast<IDynamicMeshBuffer*>(&dynamic)));
	SMeshBuffer buffer;
	SSkinMeshBuffer skin;
	SMesh mesh;
	EXPECT_EQ(static_cast<void*>(static_cast<IMeshBuffer*>(&buffer)), static_cast<void*>(&buffer));
	EXPECT_EQ(static_cast<void*>(static_cast<IMeshBuffer*>(&skin)), static_cast<void*>(&skin));
	EXPECT_EQ(static_cast<void*>(static_cast<IMesh*>(&mesh)), static_cast<void*>(&mesh));
}
