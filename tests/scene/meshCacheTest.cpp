// The mesh cache: lookup by name, searches by mesh that accept frame 0, clearing.
#include "meshTestSupport.h"
#include "scene/CMeshCache.h"
#include "scene/SAnimatedMesh.h"

using namespace qel;
using namespace qel::scene;

namespace
{

// Returns a one-frame animated mesh that the caller owns with a single reference. The
// SAnimatedMesh takes its own reference to the frame, so the local one is dropped and the frame
// lives as long as its animated mesh.
SAnimatedMesh* makeAnimated()
{
	SMesh* frame = test::meshWith(test::makeBuffer({{0, 0, 0}}, {}));
	SAnimatedMesh* am = new SAnimatedMesh(frame);
	frame->drop();
	return am;
}

} // end anonymous namespace

TEST(MeshCache, FindsByNormalisedNameAndByFrameZero)
{
	CMeshCache* cache = new CMeshCache;
	SAnimatedMesh* a = makeAnimated();
	SAnimatedMesh* b = makeAnimated();
	SAnimatedMesh* c = makeAnimated();
	// The capitals and backslashes matter: the lookups below spell the name differently, yet
	// getMeshName still gives it back as written here.
	cache->addMesh("Media\\Zebra.OBJ", a);
	cache->addMesh("media/apple.3ds", b);
	cache->addMesh("Media/Mango.x", c);
	EXPECT_EQ(a->getReferenceCount(), 2);
	EXPECT_EQ(cache->getMeshCount(), 3u);

	EXPECT_EQ(cache->getMeshByName("media/zebra.obj"), a);
	EXPECT_EQ(cache->getMeshByName("MEDIA\\APPLE.3DS"), b);
	EXPECT_TRUE(cache->isMeshLoaded("media/mango.X"));
	EXPECT_FALSE(cache->isMeshLoaded("media/kiwi.x"));
	EXPECT_EQ(cache->getMeshByName("media/kiwi.x"), nullptr);

	// the static mesh of frame 0 stands for its animated mesh
	const s32 ia = cache->getMeshIndex(a);
	ASSERT_GE(ia, 0);
	EXPECT_EQ(cache->getMeshIndex(a->getMesh(0)), ia);
	EXPECT_EQ(cache->getMeshName(a->getMesh(0)).getPath(), io::path("Media\\Zebra.OBJ"));
	EXPECT_EQ(cache->getMeshName(static_cast<IMesh*>(0)).getPath(), io::path(""));
	EXPECT_EQ(cache->getMeshIndex(static_cast<IMesh*>(0)), -1);

	EXPECT_TRUE(cache->renameMesh(b->getMesh(0), "other/Banana.obj"));
	EXPECT_EQ(cache->getMeshByName("other/banana.obj"), b);
	EXPECT_EQ(cache->getMeshByName("media/apple.3ds"), nullptr);

	// out of range
	EXPECT_EQ(cache->getMeshByIndex(3), nullptr);
	EXPECT_EQ(cache->getMeshName(3u).getPath(), io::path(""));
	EXPECT_FALSE(cache->renameMesh(3u, "x"));

	// The cache gives up its reference, so c goes from 2 to 1 and stays alive only through the
	// test's own reference.
	cache->removeMesh(c->getMesh(0));
	EXPECT_EQ(cache->getMeshCount(), 2u);
	EXPECT_EQ(c->getReferenceCount(), 1);
	cache->removeMesh(0);

	// The cache goes away here and releases a and b, which it still held, leaving each with the
	// test's reference.
	cache->drop();
	EXPECT_EQ(a->getReferenceCount(), 1);
	a->drop();
	b->drop();
	c->drop();
}

TEST(MeshCache, ClearingUnusedKeepsMeshesHeldElsewhere)
{
	CMeshCache cache;
	SAnimatedMesh* held = makeAnimated();
	SAnimatedMesh* loose1 = makeAnimated();
	SAnimatedMesh* loose2 = makeAnimated();
	cache.addMesh("loose1", loose1);
	cache.addMesh("held", held);
	cache.addMesh("loose2", loose2);
	// After these two drops the cache is the sole owner of both loose meshes, while held still
	// counts 2. clearUnusedMeshes tells them apart by that, and the loose pointers must not be
	// used after it.
	loose1->drop();
	loose2->drop();

	cache.clearUnusedMeshes();
	ASSERT_EQ(cache.getMeshCount(), 1u);
	EXPECT_EQ(cache.getMeshByIndex(0), held);
	EXPECT_EQ(held->getReferenceCount(), 2);

	// Unlike clearUnusedMeshes, this also lets go of meshes that are referenced elsewhere.
	cache.clear();
	EXPECT_EQ(cache.getMeshCount(), 0u);
	EXPECT_EQ(held->getReferenceCount(), 1);
	held->drop();
}
