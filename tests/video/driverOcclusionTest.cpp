// Occlusion-query bookkeeping with real scene nodes: references, the node's culling bit, what a
// run draws, and the expiry of queries that stop running.
#include "driverTestSupport.h"

#include "device/qelServices.h"
#include "scene/ISceneManager.h"
#include "scene/IMeshSceneNode.h"
#include "scene/IMesh.h"
#include "scene/ECullingTypes.h"

using namespace qel;
using namespace qel::video;

namespace
{

class OcclusionFixture : public DriverFixture
{
protected:
	OcclusionFixture()
		: Scene(scene::createSceneManager(Driver, FileSystem, 0, 0))
	{
		// a cube node's mesh, shown by a plain mesh node (the kind whose mesh a query takes)
		Cube = Scene->addCubeSceneNode(10.f);
		Mesh = Cube->getMesh();
		Node = Scene->addMeshSceneNode(Mesh, 0, -1, core::vector3df(1, 2, 3));
		Node->updateAbsolutePosition();
	}
	~OcclusionFixture() override
	{
		Driver->removeAllOcclusionQueries();
		Scene->drop();
	}

	scene::ISceneManager* Scene;
	scene::IMeshSceneNode* Cube;
	scene::IMeshSceneNode* Node;
	scene::IMesh* Mesh;
};

TEST_F(OcclusionFixture, QueriesHoldNodeAndMeshAndMarkTheNode)
{
	const s32 nodeRefs = Node->getReferenceCount();
	const s32 meshRefs = Mesh->getReferenceCount();
	Driver->addOcclusionQuery(nullptr);
	Driver->addOcclusionQuery(Node);
	Driver->addOcclusionQuery(Node);
	EXPECT_EQ(Node->getReferenceCount(), nodeRefs + 1) << "one query per node";
	EXPECT_EQ(Mesh->getReferenceCount(), meshRefs + 1);
	EXPECT_TRUE(Node->getAutomaticCulling() & scene::CullingOcclusionQuery);
	EXPECT_EQ(Driver->getOcclusionQueryResult(Node), 0xFFFFFFFFu);

	Driver->removeOcclusionQuery(Node);
	EXPECT_EQ(Node->getReferenceCount(), nodeRefs);
	EXPECT_EQ(Mesh->getReferenceCount(), meshRefs);
	EXPECT_FALSE(Node->getAutomaticCulling() & scene::CullingOcclusionQuery);

	// other node kinds take part only with a mesh given
	Driver->addOcclusionQuery(Cube);
	EXPECT_FALSE(Cube->getAutomaticCulling() & scene::CullingOcclusionQuery);
	Driver->addOcclusionQuery(Cube, Mesh);
	EXPECT_TRUE(Cube->getAutomaticCulling() & scene::CullingOcclusionQuery);
}

TEST_F(OcclusionFixture, AnInvisibleRunTouchesNeitherColourNorDepth)
{
	Driver->addOcclusionQuery(Node);
	Recorder->clearLog();
	Driver->runOcclusionQuery(Node, false);
	ASSERT_EQ(Recorder->Materials.size(), 1u);
	const SMaterial& m = Recorder->Materials[0];
	EXPECT_EQ(m.ColorMask, 0);
	EXPECT_FALSE(m.ZWriteEnable);
	EXPECT_FALSE(m.Lighting);
	ASSERT_EQ(Recorder->Draws.size(), Mesh->getMeshBufferCount());
	EXPECT_TRUE(Recorder->Draws[0].World == Node->getAbsoluteTransformation());
	EXPECT_EQ(Recorder->Draws[0].World[12], 1.f);

	// a visible run draws with each buffer's own material
	Recorder->clearLog();
	Driver->runAllOcclusionQueries(true);
	ASSERT_EQ(Recorder->Materials.size(), Mesh->getMeshBufferCount());
	EXPECT_TRUE(Recorder->Materials[0] == Mesh->getMeshBuffer(0)->getMaterial());
}

TEST_F(OcclusionFixture, QueriesThatStopRunningExpire)
{
	Driver->addOcclusionQuery(Node);
	// never run: kept however often results are fetched
	for (u32 i = 0; i < 1100; ++i)
		Driver->updateAllOcclusionQueries(false);
	EXPECT_TRUE(Node->getAutomaticCulling() & scene::CullingOcclusionQuery);

	Driver->runOcclusionQuery(Node, false);
	for (u32 i = 0; i < 1000; ++i)
		Driver->updateAllOcclusionQueries(false);
	EXPECT_TRUE(Node->getAutomaticCulling() & scene::CullingOcclusionQuery);
	Driver->updateAllOcclusionQueries(false);
	EXPECT_FALSE(Node->getAutomaticCulling() & scene::CullingOcclusionQuery) << "dropped after 1000 updates";
}

} // end anonymous namespace
