// Skinned meshes: key-frame interpolation, key cleanup, weights and software skinning, boxes,
// borrowed animation, hardware skinning, and the degenerate meshes readers can produce.
#include "meshTestSupport.h"
#include "skinnedTestSupport.h"

namespace qel
{
namespace test
{
namespace
{

TEST(SkinnedMesh, InterpolatesPositionScaleAndRotationKeys)
{
	scene::CSkinnedMesh* mesh = new scene::CSkinnedMesh();
	scene::ISkinnedMesh::SJoint* j = mesh->addJoint();
	auto* p0 = mesh->addPositionKey(j);
	auto* p1 = mesh->addPositionKey(j);
	p1->frame = 10;
	p1->position.set(10, 20, -30);
	auto* s0 = mesh->addScaleKey(j);
	s0->scale.set(1, 1, 1);
	auto* s1 = mesh->addScaleKey(j);
	s1->frame = 10;
	s1->scale.set(3, 1, 0.5f);
	mesh->addRotationKey(j)->rotation = rotationZ(0);
	auto* r1 = mesh->addRotationKey(j);
	r1->frame = 10;
	r1->rotation = rotationZ(90);
	(void)p0;
	mesh->finalize();
	EXPECT_FALSE(mesh->isStatic());
	EXPECT_EQ(mesh->getFrameCount(), 10u);

	struct Case
	{
		f32 frame;
		core::vector3df position, scale;
		f32 degrees;
	};
	const Case cases[] = {
		{0, {0, 0, 0}, {1, 1, 1}, 0},
		{2.5f, {2.5f, 5, -7.5f}, {1.5f, 1, 0.875f}, 22.5f},
		{5, {5, 10, -15}, {2, 1, 0.75f}, 45},
		{10, {10, 20, -30}, {3, 1, 0.5f}, 90},
		// Past the last key nothing changes.
		{15, {10, 20, -30}, {3, 1, 0.5f}, 90},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.frame);
		mesh->animateMesh(c.frame, 1);
		expectNear(j->Animatedposition, c.position);
		expectNear(j->Animatedscale, c.scale);
		EXPECT_TRUE(j->Animatedrotation.equals(rotationZ(c.degrees), 1e-5f));
	}

	// The local matrix: transposed rotation, then the scale on its rows, the position as translation.
	mesh->animateMesh(5, 1);
	const f32 h = std::sqrt(0.5f);
	const core::matrix4& m = j->LocalAnimatedMatrix;
	EXPECT_NEAR(m[0], h * 2, 1e-5);
	EXPECT_NEAR(m[1], -h * 2, 1e-5);
	EXPECT_NEAR(m[4], h, 1e-5);
	EXPECT_NEAR(m[10], 0.75f, 1e-5);
	expectNear(m.getTranslation(), {5, 10, -15});

	// Constant mode reads the key that ends the span.
	mesh->setInterpolationMode(scene::InterpolationConstant);
	mesh->animateMesh(2.5f, 1);
	expectNear(j->Animatedposition, {10, 20, -30});

	// Half a blend towards frame 0 from the frame-10 pose.
	mesh->setInterpolationMode(scene::InterpolationLinear);
	mesh->animateMesh(10, 1);
	mesh->animateMesh(0, 0.5f);
	expectNear(j->Animatedposition, {5, 10, -15});
	EXPECT_TRUE(j->Animatedrotation.equals(rotationZ(45), 1e-5f));
	mesh->drop();
}

TEST(SkinnedMesh, FinalizeCleansKeyLists)
{
	scene::CSkinnedMesh* mesh = new scene::CSkinnedMesh();
	scene::ISkinnedMesh::SJoint* a = mesh->addJoint();
	scene::ISkinnedMesh::SJoint* b = mesh->addJoint();
	// a: frames 0, 0, 5 -> 0, 5 (EndFrame comes from b's last key, 8, so 8 is appended).
	for (f32 f : {0.f, 0.f, 5.f})
	{
		auto* k = mesh->addPositionKey(a);
		k->frame = f;
		k->position.set(f, 0, 0);
	}
	// b: starts at 3 (gains a copy at 0); three equal rotations in a row lose the middle one.
	for (f32 f : {3.f, 4.f, 6.f, 8.f})
	{
		auto* k = mesh->addRotationKey(b);
		k->frame = f;
		k->rotation = rotationZ(f == 8.f ? 30.f : 0.f);
	}
	mesh->finalize();

	ASSERT_EQ(a->PositionKeys.size(), 3u);
	EXPECT_EQ(a->PositionKeys[0].frame, 0.f);
	EXPECT_EQ(a->PositionKeys[1].frame, 5.f);
	EXPECT_EQ(a->PositionKeys[2].frame, 8.f);
	expectNear(a->PositionKeys[2].position, {5, 0, 0});

	ASSERT_EQ(b->RotationKeys.size(), 4u);
	const f32 frames[] = {0, 3, 6, 8};
	for (u32 i = 0; i < 4; ++i)
		EXPECT_EQ(b->RotationKeys[i].frame, frames[i]) << i;
	EXPECT_TRUE(b->RotationKeys[0].rotation.equals(rotationZ(0)));
	mesh->drop();
}

// A long run of equal keys keeps only its two ends, and a key back in time is dropped.
TEST(SkinnedMesh, RunsOfEqualKeysKeepTheirEnds)
{
	scene::CSkinnedMesh* mesh = new scene::CSkinnedMesh();
	scene::ISkinnedMesh::SJoint* joint = mesh->addJoint();
	for (u32 i = 0; i < 100000; ++i)
	{
		auto* k = mesh->addPositionKey(joint);
		k->frame = (f32)i;
		k->position.set(1, 2, 3);
	}
	for (f32 f : {50.f, 100000.f})
	{
		auto* k = mesh->addPositionKey(joint);
		k->frame = f;
		k->position.set(f, 0, 0);
	}
	mesh->finalize();
	ASSERT_EQ(joint->PositionKeys.size(), 3u);
	EXPECT_EQ(joint->PositionKeys[0].frame, 0.f);
	EXPECT_EQ(joint->PositionKeys[1].frame, 99999.f);
	EXPECT_EQ(joint->PositionKeys[2].frame, 100000.f);
	expectNear(joint->PositionKeys[2].position, {100000, 0, 0});
	mesh->drop();
}

TEST(SkinnedMesh, KeysBeforeFrameZeroStayFirstAndInOrder)
{
	scene::CSkinnedMesh* mesh = new scene::CSkinnedMesh();
	scene::ISkinnedMesh::SJoint* joint = mesh->addJoint();
	for (f32 f : {-1.f, 10.f})
	{
		auto* k = mesh->addPositionKey(joint);
		k->frame = f;
		k->position.set(f, 0, 0);
	}
	mesh->finalize();
	ASSERT_GE(joint->PositionKeys.size(), 2u);
	EXPECT_EQ(joint->PositionKeys[0].frame, -1.f) << "no frame-0 copy is put in front of an earlier key";
	for (u32 i = 1; i < joint->PositionKeys.size(); ++i)
		EXPECT_LT(joint->PositionKeys[i - 1].frame, joint->PositionKeys[i].frame) << i;
	mesh->drop();
}

TEST(SkinnedMesh, SkinsTwoJointsWithNormalisedWeights)
{
	STwoJointMesh m;
	// 0.3 + 0.3 on v2 becomes 0.5 each.
	ASSERT_EQ(m.root->Weights.size(), 2u);
	EXPECT_FLOAT_EQ(m.root->Weights[1].strength, 0.5f);
	EXPECT_FLOAT_EQ(m.arm->Weights[1].strength, 0.5f);
	EXPECT_FLOAT_EQ(m.arm->Weights[0].strength, 1.f);

	EXPECT_EQ(m.mesh->getMesh(10), m.mesh);
	// v0: root moved by 10. v1: (0,-4,0) from the arm's joint, turned (row-vector transposed
	// rotation: y goes to x) to (-4,0,0), back by (0,5,0) and the root's (10,0,0).
	expectNear(m.vertex(0), {11, 0, 0});
	expectNear(m.vertex(1), {6, 5, 0});
	// v2: half of root's (12,0,0) and half of arm's (2,-5,0) -> (-5,-2,0) -> (5,3,0).
	expectNear(m.vertex(2), {8.5f, 1.5f, 0});
	// The normal (1,0,0) turns with the arm to (0,-1,0).
	expectNear(m.mesh->getMeshBuffers()[0]->getNormal(1), {0, -1, 0});

	// The mesh box is the skinned vertices' box.
	const core::aabbox3df& box = m.mesh->getBoundingBox();
	expectNear(box.MinEdge, {0, 0, 0});
	expectNear(box.MaxEdge, {11, 5, 0});

	// Half way: root at 5, arm at 45 degrees.
	const f32 s = std::sin(45 * core::DEGTORAD);
	const f32 c = std::cos(45 * core::DEGTORAD);
	m.mesh->getMesh(5);
	expectNear(m.vertex(0), {6, 0, 0});
	expectNear(m.vertex(1), {5 - 4 * s, 5 - 4 * c, 0});

	// Back at frame 0 the bind pose returns exactly.
	const u32 changed = m.mesh->getMeshBuffers()[0]->getChangedID_Vertex();
	m.mesh->getMesh(0);
	expectNear(m.vertex(0), {1, 0, 0});
	expectNear(m.vertex(1), {0, 1, 0});
	expectNear(m.vertex(2), {2, 0, 0});
	EXPECT_GT(m.mesh->getMeshBuffers()[0]->getChangedID_Vertex(), changed);

	// The same frame again is not skinned again.
	const u32 again = m.mesh->getMeshBuffers()[0]->getChangedID_Vertex();
	m.mesh->getMesh(0);
	EXPECT_EQ(m.mesh->getMeshBuffers()[0]->getChangedID_Vertex(), again);
	// Frame -1 leaves the mesh untouched.
	EXPECT_EQ(m.mesh->getMesh(-1), m.mesh);
	expectNear(m.vertex(0), {1, 0, 0});
}

TEST(SkinnedMesh, AttachedBuffersMoveWithTheirJoint)
{
	scene::CSkinnedMesh* mesh = new scene::CSkinnedMesh();
	scene::SSkinMeshBuffer* b = mesh->addMeshBuffer();
	b->Vertices_Standard.pushBack(video::S3DVertex(core::vector3df(-1, -1, -1), {}, 0xFFFFFFFF, {}));
	b->Vertices_Standard.pushBack(video::S3DVertex(core::vector3df(1, 1, 1), {}, 0xFFFFFFFF, {}));
	scene::ISkinnedMesh::SJoint* j = mesh->addJoint();
	j->LocalMatrix.setTranslation(core::vector3df(0, 100, 0));
	j->AttachedMeshes.pushBack(0);
	j->AttachedMeshes.pushBack(7); // no such buffer: ignored
	mesh->finalize();
	EXPECT_TRUE(mesh->isStatic());
	expectNear(b->Transformation.getTranslation(), {0, 100, 0});
	expectNear(mesh->getBoundingBox().MinEdge, {-1, 99, -1});
	expectNear(mesh->getBoundingBox().MaxEdge, {1, 101, 1});
	mesh->drop();
}

TEST(SkinnedMesh, DegenerateMeshesStayFinite)
{
	{
		// Nothing at all.
		scene::CSkinnedMesh* mesh = new scene::CSkinnedMesh();
		mesh->finalize();
		EXPECT_TRUE(mesh->isStatic());
		EXPECT_EQ(mesh->getFrameCount(), 0u);
		EXPECT_EQ(mesh->getMesh(3), mesh);
		expectNear(mesh->getBoundingBox().MinEdge, {0, 0, 0});
		expectNear(mesh->getBoundingBox().MaxEdge, {0, 0, 0});
		EXPECT_EQ(mesh->getJointName(0), nullptr);
		EXPECT_EQ(mesh->getJointNumber("x"), -1);
		EXPECT_EQ(mesh->addWeight(0), nullptr);
		EXPECT_EQ(mesh->addPositionKey(0), nullptr);
		mesh->drop();
	}
	{
		// Joints without keys or weights: static, animateMesh does nothing.
		scene::CSkinnedMesh* mesh = new scene::CSkinnedMesh();
		scene::ISkinnedMesh::SJoint* j = mesh->addJoint();
		mesh->finalize();
		EXPECT_TRUE(mesh->isStatic());
		mesh->animateMesh(4, 1);
		EXPECT_TRUE(j->LocalAnimatedMatrix.isIdentity());
		mesh->drop();
	}
	{
		// A vertex whose weights sum to zero (a zero and a negative weight) keeps its place;
		// weights pointing outside the mesh are neutralised with warnings.
		RecordingLogger log;
		scene::CSkinnedMesh* mesh = new scene::CSkinnedMesh();
		scene::SSkinMeshBuffer* b = mesh->addMeshBuffer();
		b->Vertices_Standard.pushBack(video::S3DVertex(core::vector3df(3, 3, 3), {}, 0xFFFFFFFF, {}));
		scene::ISkinnedMesh::SJoint* j = mesh->addJoint();
		for (f32 f : {0.f, 4.f})
		{
			auto* k = mesh->addPositionKey(j);
			k->frame = f;
			k->position.set(f, 0, 0);
		}
		scene::ISkinnedMesh::SWeight* zero = mesh->addWeight(j);
		zero->strength = 0;
		scene::ISkinnedMesh::SWeight* negative = mesh->addWeight(j);
		negative->strength = -1;
		scene::ISkinnedMesh::SWeight* badBuffer = mesh->addWeight(j);
		badBuffer->buffer_id = 9;
		badBuffer->strength = 0;
		scene::ISkinnedMesh::SWeight* badVertex = mesh->addWeight(j);
		badVertex->vertex_id = 70000;
		badVertex->strength = 0;
		mesh->finalize();
		EXPECT_TRUE(log.has("Skinned Mesh: Weight buffer id too large", LOG_WARNING));
		EXPECT_TRUE(log.has("Skinned Mesh: Weight vertex id too large", LOG_WARNING));
		EXPECT_TRUE(j->Weights.empty());
		mesh->getMesh(2);
		expectNear(b->getPosition(0), {3, 3, 3});
		mesh->drop();
	}
	{
		// A weight with no buffer to fall back on is dropped rather than written anywhere.
		RecordingLogger log;
		scene::CSkinnedMesh* mesh = new scene::CSkinnedMesh();
		scene::ISkinnedMesh::SJoint* j = mesh->addJoint();
		mesh->addWeight(j)->strength = 1;
		mesh->finalize();
		EXPECT_TRUE(log.has("Skinned Mesh: Weight buffer id too large", LOG_WARNING));
		EXPECT_TRUE(j->Weights.empty());
		mesh->getMesh(1);
		mesh->drop();
	}
}

TEST(SkinnedMesh, BorrowsAnimationFromSameNamedJoints)
{
	STwoJointMesh source;
	scene::CSkinnedMesh* mesh = new scene::CSkinnedMesh();
	scene::ISkinnedMesh::SJoint* root = mesh->addJoint();
	root->Name = "root";
	mesh->finalize();
	EXPECT_TRUE(mesh->isStatic());
	EXPECT_TRUE(mesh->useAnimationFrom(source.mesh));
	EXPECT_FALSE(mesh->isStatic());
	EXPECT_EQ(mesh->getFrameCount(), 10u);
	mesh->animateMesh(5, 1);
	expectNear(root->Animatedposition, {5, 0, 0});

	mesh->addJoint(); // unnamed: finds no partner
	EXPECT_FALSE(mesh->useAnimationFrom(source.mesh));
	mesh->drop();
}

TEST(SkinnedMesh, HardwareSkinningRestoresTheBindPose)
{
	STwoJointMesh m;
	m.mesh->getMesh(10);
	expectNear(m.vertex(0), {11, 0, 0});
	EXPECT_TRUE(m.mesh->setHardwareSkinning(true));
	expectNear(m.vertex(0), {1, 0, 0});
	expectNear(m.vertex(1), {0, 1, 0});
	// The driver skins from now on: the buffers keep the bind pose.
	m.mesh->getMesh(5);
	expectNear(m.vertex(0), {1, 0, 0});
	EXPECT_TRUE(m.mesh->setHardwareSkinning(true));
	EXPECT_FALSE(m.mesh->setHardwareSkinning(false));
}

TEST(SkinnedMesh, ConvertsBuffersToTangents)
{
	STwoJointMesh m;
	m.mesh->getMeshBuffers()[0]->Vertices_Standard[1].TCoords.set(0, 1);
	m.mesh->getMeshBuffers()[0]->Vertices_Standard[2].TCoords.set(1, 0);
	m.mesh->convertMeshToTangents();
	scene::SSkinMeshBuffer* b = m.mesh->getMeshBuffers()[0];
	ASSERT_EQ(b->getVertexType(), video::EVT_TANGENTS);
	ASSERT_EQ(b->getVertexCount(), 3u);
	// The triangle lies in z = 0: its corner normals are along z, tangent and binormal in the plane.
	for (u32 i = 0; i < 3; ++i)
	{
		EXPECT_NEAR(std::fabs(b->Vertices_Tangents[i].Normal.Z), 1.f, 1e-5) << i;
		EXPECT_NEAR(b->Vertices_Tangents[i].Tangent.Z, 0.f, 1e-5) << i;
		EXPECT_NEAR(b->Vertices_Tangents[i].Tangent.getLength(), 1.f, 1e-5) << i;
	}
	// Skinning still reaches the converted vertices.
	m.mesh->getMesh(10);
	expectNear(m.vertex(0), {11, 0, 0});
}

} // namespace
} // end namespace test
} // end namespace qel
