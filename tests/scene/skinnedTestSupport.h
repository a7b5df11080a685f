// A two-joint skinned mesh whose poses are easy to work out by hand, shared by the skinned-mesh
// and animated-node tests.
#ifndef QEL_TESTS_SKINNED_TEST_SUPPORT_H_INCLUDED
#define QEL_TESTS_SKINNED_TEST_SUPPORT_H_INCLUDED

#include "scene/CSkinnedMesh.h"
#include <gtest/gtest.h>
#include <cmath>

namespace qel
{
namespace test
{

inline void expectNear(const core::vector3df& got, const core::vector3df& want, f32 tol = 1e-4f)
{
	EXPECT_NEAR(got.X, want.X, tol) << "x";
	EXPECT_NEAR(got.Y, want.Y, tol) << "y";
	EXPECT_NEAR(got.Z, want.Z, tol) << "z";
}

//! Rotation by degrees about Z.
inline core::quaternion rotationZ(f32 degrees)
{
	core::quaternion q;
	q.fromAngleAxis(degrees * core::DEGTORAD, core::vector3df(0, 0, 1));
	return q;
}

//! Joint "root" moves from (0,0,0) at frame 0 to (10,0,0) at frame 10. Joint "arm", its child,
//! sits at (0,5,0) and turns from 0 to 90 degrees about Z. One buffer, one triangle:
//! v0 (1,0,0) follows root, v1 (0,1,0) follows arm, v2 (2,0,0) is weighted 0.3 to each.
struct STwoJointMesh
{
	STwoJointMesh()
	{
		mesh = new scene::CSkinnedMesh();
		scene::SSkinMeshBuffer* b = mesh->addMeshBuffer();
		const core::vector3df pos[3] = {{1, 0, 0}, {0, 1, 0}, {2, 0, 0}};
		for (const core::vector3df& p : pos)
			b->Vertices_Standard.pushBack(
				video::S3DVertex(p, core::vector3df(1, 0, 0), video::SColor(0xFFFFFFFF), core::vector2df()));
		for (u16 i : {0, 1, 2})
			b->Indices.pushBack(i);

		root = mesh->addJoint();
		root->Name = "root";
		arm = mesh->addJoint(root);
		arm->Name = "arm";
		arm->LocalMatrix.setTranslation(core::vector3df(0, 5, 0));

		key(mesh->addPositionKey(root), 0, {0, 0, 0});
		key(mesh->addPositionKey(root), 10, {10, 0, 0});
		key(mesh->addPositionKey(arm), 0, {0, 5, 0});
		key(mesh->addPositionKey(arm), 10, {0, 5, 0});
		rot(mesh->addRotationKey(arm), 0, rotationZ(0));
		rot(mesh->addRotationKey(arm), 10, rotationZ(90));

		weight(root, 0, 1.f);
		weight(arm, 1, 1.f);
		weight(root, 2, 0.3f);
		weight(arm, 2, 0.3f);
		mesh->finalize();
	}
	~STwoJointMesh() { mesh->drop(); }

	void key(scene::ISkinnedMesh::SPositionKey* k, f32 frame, const core::vector3df& p)
	{
		k->frame = frame;
		k->position = p;
	}
	void rot(scene::ISkinnedMesh::SRotationKey* k, f32 frame, const core::quaternion& q)
	{
		k->frame = frame;
		k->rotation = q;
	}
	void weight(scene::ISkinnedMesh::SJoint* j, u32 vertex, f32 strength)
	{
		scene::ISkinnedMesh::SWeight* w = mesh->addWeight(j);
		w->buffer_id = 0;
		w->vertex_id = vertex;
		w->strength = strength;
	}
	const core::vector3df& vertex(u32 i) const { return mesh->getMeshBuffers()[0]->getPosition(i); }

	scene::CSkinnedMesh* mesh;
	scene::ISkinnedMesh::SJoint* root;
	scene::ISkinnedMesh::SJoint* arm;
};

} // end namespace test
} // end namespace qel

#endif
