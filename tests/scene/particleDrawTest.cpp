// Drawing particle systems: camera-facing quads in one list, local and global placement, the
// debug box, and the attribute form through XML.
#include "particleTestSupport.h"
#include "io/IAttributes.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "io/IXMLReader.h"
#include "io/IXMLWriter.h"
#include "meshTestSupport.h"
#include "scene/EDebugSceneTypes.h"

namespace qel
{
namespace test
{
namespace
{

// Checks what a particle system hands to the video driver and what it writes to and reads from
// attributes. The drawing tests set up a camera, place one long-lived particle, run frames at
// fixed times and then look through the draw calls kept by the recording driver. The attribute
// tests send a node's settings through XML in memory into a second node and compare the two by
// their getters. In both, the order counts: the first frame emits nothing, and settings must be in
// place before the frame or the write that uses them.
class ParticleDrawTest : public ParticleTest
{
protected:
	//! The one particle list drawn in the last frame (fails the test when there is none).
	const video::CRecordingDriver::SDrawCall* particleDraw() const
	{
		// Returns a pointer into the driver's record, so it is good only as long as that record is
		// left unchanged. Callers read it before running another frame.
		for (const video::CRecordingDriver::SDrawCall& d : Driver->Draws)
			if (d.Kind == video::CRecordingDriver::DrawKind::VertexPrimitiveList)
				return &d;
		// ADD_FAILURE marks the test as failed but does not leave it, which is why callers still
		// stop on a null result with ASSERT_TRUE.
		ADD_FAILURE() << "no particles drawn";
		return 0;
	}

	//! One particle of size 2 x 4 at pos after frames at 1000 and 2000 ms.
	void oneParticle(const core::vector3df& pos)
	{
		Node->setPosition(pos);
		// A zero direction keeps the particle at its birth place, equal minimum and maximum sizes
		// take chance out of the corners, and the long life outlasts the test. A point emitter
		// gives one particle per call, so the second frame yields exactly one.
		attach(Node->createPointEmitter(core::vector3df(0, 0, 0), 2, 2, White, White, 100000, 100000, 0,
			core::dimension2df(2, 4), core::dimension2df(2, 4)));
		frame(1000);
		frame(2000);
	}
};

TEST_F(ParticleDrawTest, QuadsFaceTheCamera)
{
	addCamera(); // at the origin, looking along +Z
	oneParticle(core::vector3df(0, 0, 50));
	const video::CRecordingDriver::SDrawCall* d = particleDraw();
	ASSERT_TRUE(d);
	EXPECT_EQ(d->VertexCount, 4u);
	EXPECT_EQ(d->PrimitiveCount, 2u);
	EXPECT_EQ(d->IndexType, video::IndexType16);
	// Particles are global here, so the vertices already hold world positions and the transform
	// must add nothing.
	EXPECT_EQ(d->World, core::IdentityMatrix);
	ASSERT_EQ(d->Vertices.size(), 4u);
	// Half of the 2 x 4 size is 1 across and 2 up, around the node at z = 50. The corners run from
	// +X bottom to +X top, then -X top and -X bottom.
	const core::vector3df corners[4] = {{1, -2, 50}, {1, 2, 50}, {-1, 2, 50}, {-1, -2, 50}};
	const core::vector2df tcoords[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
	for (u32 i = 0; i < 4; ++i)
	{
		expectVec(d->Vertices[i].Pos, corners[i]);
		expectVec(d->Vertices[i].Normal, core::vector3df(0, 0, -1));
		EXPECT_EQ(d->Vertices[i].TCoords, tcoords[i]);
		EXPECT_EQ(d->Vertices[i].Color, White);
	}
	// Two triangles share the diagonal between corners 0 and 2.
	EXPECT_EQ(d->Indices, (std::vector<u16>{0, 2, 1, 0, 3, 2}));
}

TEST_F(ParticleDrawTest, QuadsTurnWithTheCamera)
{
	// Looking along +X: every corner lies in the plane x = 50, facing back along -X.
	Smgr->addCameraSceneNode(0, core::vector3df(0, 0, 0), core::vector3df(100, 0, 0));
	// The node must lie in front of the turned camera, so it moves to +X instead of +Z.
	oneParticle(core::vector3df(50, 0, 0));
	const video::CRecordingDriver::SDrawCall* d = particleDraw();
	ASSERT_TRUE(d);
	ASSERT_EQ(d->Vertices.size(), 4u);
	for (const video::S3DVertex& v : d->Vertices)
	{
		EXPECT_NEAR(v.Pos.X, 50.f, 0.0001f);
		// The width of 2 now runs along Z and the height of 4 still along Y. Absolute values are
		// compared because the order of corners is covered by the previous test.
		EXPECT_NEAR(std::fabs(v.Pos.Z), 1.f, 0.0001f);
		EXPECT_NEAR(std::fabs(v.Pos.Y), 2.f, 0.0001f);
		expectVec(v.Normal, core::vector3df(-1, 0, 0));
	}
}

TEST_F(ParticleDrawTest, LocalParticlesFollowTheTranslationButNotTheRotation)
{
	addCamera();
	scene::ISceneNode* parent = Smgr->addEmptySceneNode();
	parent->setPosition(core::vector3df(0, 0, 50));
	// The turn is there to be ignored: if it reached the particles, a quarter turn about Z would
	// swap the half sizes 1 and 2 in the corners.
	parent->setRotation(core::vector3df(0, 0, 90));
	Node->setParent(parent);
	// Set before any particle is born, because the space a particle starts in is decided when it
	// is emitted.
	Node->setParticlesAreGlobal(false);
	oneParticle(core::vector3df(0, 0, 0));
	const video::CRecordingDriver::SDrawCall* d = particleDraw();
	ASSERT_TRUE(d);
	core::matrix4 translation;
	translation.setTranslation(core::vector3df(0, 0, 50));
	// The parent's offset travels in the world matrix alone, without its rotation, and the
	// vertices stay relative to the node.
	EXPECT_EQ(d->World, translation);
	ASSERT_EQ(d->Vertices.size(), 4u);
	expectVec(d->Vertices[0].Pos, core::vector3df(1, -2, 0)); // unrotated quad about the node's origin
}

TEST_F(ParticleDrawTest, NothingDrawnWithoutParticlesOrCamera)
{
	// The particle exists after this, but there is no view for its quad to face, so no call is
	// recorded.
	oneParticle(core::vector3df(0, 0, 50)); // no camera
	EXPECT_TRUE(Driver->Draws.empty());
	addCamera();
	// The emitter has to go as well as the particles, or the frame at 3000 would emit a new one
	// and draw it.
	Node->setEmitter(0);
	Node->clearParticles();
	frame(3000);
	EXPECT_TRUE(Driver->Draws.empty());
}

TEST_F(ParticleDrawTest, BufferGrowsAndDebugBoxIsDrawn)
{
	addCamera();
	Node->setPosition(core::vector3df(0, 0, 50));
	Node->setDebugDataVisible(scene::DebugBoundingBox);
	attach(box(10, 10, 100000, 100000, core::aabbox3df(-1, -1, -1, 1, 1, 1)));
	frame(1000);
	// At 10 per second, 250 ms gives 3 particles and the following 1000 ms gives 10 more, so the
	// last frame needs room for more quads than the one before.
	frame(1250);
	frame(2250);
	const video::CRecordingDriver::SDrawCall* d = particleDraw();
	ASSERT_TRUE(d);
	EXPECT_EQ(d->VertexCount, 4 * count());
	EXPECT_EQ(d->PrimitiveCount, 2 * count());
	ASSERT_EQ(d->Indices.size(), 6 * count());
	// The quad pattern 0, 2, 1, 0, 3, 2 is shifted by four vertices per quad, and its slot 4 holds
	// the 3. For quad 2 that is Indices[16] == 11.
	for (u32 q = 0; q < count(); ++q)
		EXPECT_EQ(d->Indices[6 * q + 4], 4 * q + 3);
	// This local hides the box() helper used above, so the helper cannot be called from here to
	// the end of the test.
	bool box = false;
	// The debug box is recognised by its colour, white with alpha 0, on a call that is not the
	// particle list.
	for (const video::CRecordingDriver::SDrawCall& call : Driver->Draws)
		box = box || (call.Kind != video::CRecordingDriver::DrawKind::VertexPrimitiveList &&
			call.Color == video::SColor(0, 255, 255, 255));
	EXPECT_TRUE(box);
}

// Holds the way through XML. throughXml gives the attributes after a write and a read, and
// readBack applies them to a new node, so whatever that node reports must have come from the text.
class ParticleAttributesTest : public ParticleTest
{
protected:
	io::IAttributes* newAttributes() { return FileSystem->createAttributes(Driver); }

	//! node's attributes written as XML into memory and read back (one reference for the caller).
	io::IAttributes* throughXml(scene::ISceneNode* node, s32 flags = 0)
	{
		io::IAttributes* in = newAttributes();
		io::SAttributeReadWriteOptions options;
		options.Flags = flags;
		node->serializeAttributes(in, &options);
		// The memory files work directly on this buffer, so it has to live until both are dropped.
		// Its fixed 64 KiB must hold the whole document.
		std::vector<c8> buffer(64 * 1024);
		io::IWriteFile* out = FileSystem->openMemoryWriteFile(buffer.data(), (long)buffer.size(), "ptcl.xml");
		io::IXMLWriter* writer = FileSystem->createXmlWriterForFile(out);
		EXPECT_TRUE(in->write(writer, true));
		writer->drop();
		// The position is read while the file still exists. It limits the reader to the bytes
		// written, leaving out the zeros that fill the rest of the buffer.
		const long length = out->getPos();
		out->drop();
		in->drop();

		io::IReadFile* file = FileSystem->openMemoryReadFile(buffer.data(), length, "ptcl.xml");
		io::IXMLReader* reader = FileSystem->createXmlReaderForFile(file);
		io::IAttributes* back = newAttributes();
		EXPECT_TRUE(back->read(reader));
		reader->drop();
		file->drop();
		return back;
	}

	scene::IParticleSystemSceneNode* readBack(scene::ISceneNode* from, s32 flags = 0)
	{
		io::IAttributes* attr = throughXml(from, flags);
		// Made without a default emitter, so an emitter found on it was created by reading. The
		// callers do not drop this node, unlike the attributes from throughXml.
		scene::IParticleSystemSceneNode* to = Smgr->addParticleSystemSceneNode(false);
		to->deserializeAttributes(attr);
		attr->drop();
		return to;
	}
};

TEST_F(ParticleAttributesTest, BoxEmitterAndAffectorsRoundTrip)
{
	Node->setParticlesAreGlobal(false);
	// The box is off centre on purpose: the attributes carry half extents and no centre. Its size
	// of 15 x 30 x 20 comes back as 7.5, 15 and 10 on both sides of the origin, and the centre
	// (-2.5, 15, 0) is lost.
	attach(Node->createBoxEmitter(core::aabbox3df(-10, 0, -10, 5, 30, 10), core::vector3df(0, 0.5f, 0), 7, 9,
		video::SColor(1, 2, 3, 4), video::SColor(5, 6, 7, 8), 300, 700, 12, core::dimension2df(1, 2),
		core::dimension2df(3, 4)));
	// Two gravity affectors with different values, apart in the list, show that repeated attribute
	// names are not mixed up and that the order is kept.
	scene::IParticleAffector* affectors[] = {
		Node->createGravityAffector(core::vector3df(0, -2, 0), 700),
		Node->createFadeOutParticleAffector(video::SColor(9, 8, 7, 6), 250),
		Node->createGravityAffector(core::vector3df(1, 0, 0), 300),
		Node->createAttractionAffector(core::vector3df(1, 2, 3), 4, false, true, false, true),
		Node->createRotationAffector(core::vector3df(1, 2, 3), core::vector3df(4, 5, 6)),
		Node->createScaleParticleAffector(core::dimension2df(6, 7)),
	};
	for (scene::IParticleAffector* a : affectors)
	{
		Node->addAffector(a);
		a->drop();
	}

	scene::IParticleSystemSceneNode* back = readBack(Node);
	EXPECT_EQ(back->getType(), scene::SceneNodeParticleSystem);
	ASSERT_TRUE(back->getEmitter());
	ASSERT_EQ(back->getEmitter()->getType(), scene::ParticleEmitterBox);
	const scene::IParticleBoxEmitter* e = static_cast<scene::IParticleBoxEmitter*>(back->getEmitter());
	expectVec(e->getBox().MinEdge, core::vector3df(-7.5f, -15, -10)); // half extents about the origin
	expectVec(e->getBox().MaxEdge, core::vector3df(7.5f, 15, 10));
	expectVec(e->getDirection(), core::vector3df(0, 0.5f, 0));
	EXPECT_EQ(e->getMinParticlesPerSecond(), 7u);
	EXPECT_EQ(e->getMaxParticlesPerSecond(), 9u);
	EXPECT_EQ(e->getMinStartColor(), video::SColor(1, 2, 3, 4));
	EXPECT_EQ(e->getMaxStartColor(), video::SColor(5, 6, 7, 8));
	EXPECT_EQ(e->getMinLifeTime(), 300u);
	EXPECT_EQ(e->getMaxLifeTime(), 700u);
	EXPECT_EQ(e->getMaxAngleDegrees(), 12);
	EXPECT_EQ(e->getMinStartSize(), core::dimension2df(1, 2));
	EXPECT_EQ(e->getMaxStartSize(), core::dimension2df(3, 4));

	// Each affector reads its own stretch, even where names repeat.
	std::vector<scene::IParticleAffector*> read;
	// Copied to a vector so that the affectors can be reached by index.
	for (scene::IParticleAffector* affector : back->getAffectors())
		read.push_back(affector);
	ASSERT_EQ(read.size(), 6u);
	// These casts are unchecked. The pointers are not used until the type assertions below have
	// passed, so keep the assertions ahead of the getters.
	const auto* g1 = static_cast<scene::IParticleGravityAffector*>(read[0]);
	const auto* f = static_cast<scene::IParticleFadeOutAffector*>(read[1]);
	const auto* g2 = static_cast<scene::IParticleGravityAffector*>(read[2]);
	const auto* a = static_cast<scene::IParticleAttractionAffector*>(read[3]);
	const auto* r = static_cast<scene::IParticleRotationAffector*>(read[4]);
	ASSERT_EQ(read[0]->getType(), scene::ParticleAffectorGravity);
	ASSERT_EQ(read[1]->getType(), scene::ParticleAffectorFadeOut);
	ASSERT_EQ(read[2]->getType(), scene::ParticleAffectorGravity);
	ASSERT_EQ(read[3]->getType(), scene::ParticleAffectorAttract);
	ASSERT_EQ(read[4]->getType(), scene::ParticleAffectorRotate);
	ASSERT_EQ(read[5]->getType(), scene::ParticleAffectorScale);
	expectVec(g1->getGravity(), core::vector3df(0, -2, 0));
	EXPECT_EQ(g1->getTimeForceLost(), 700.f);
	expectVec(g2->getGravity(), core::vector3df(1, 0, 0));
	EXPECT_EQ(g2->getTimeForceLost(), 300.f);
	EXPECT_EQ(f->getTargetColor(), video::SColor(9, 8, 7, 6));
	EXPECT_EQ(f->getFadeOutTime(), 250.f);
	expectVec(a->getPoint(), core::vector3df(1, 2, 3));
	EXPECT_EQ(a->getSpeed(), 4.f);
	// The flags were written as false, true, false, so neighbouring ones read in the wrong place
	// would show.
	EXPECT_FALSE(a->getAttract());
	EXPECT_TRUE(a->getAffectX());
	EXPECT_FALSE(a->getAffectY());
	expectVec(r->getSpeed(), core::vector3df(1, 2, 3));
	expectVec(r->getPivotPoint(), core::vector3df(4, 5, 6));

	// The scale affector's values show in what it writes again.
	io::IAttributes* scale = newAttributes();
	read[5]->serializeAttributes(scale);
	EXPECT_EQ(scale->getAttributeAsFloat("ScaleToWidth"), 6.f);
	EXPECT_EQ(scale->getAttributeAsFloat("ScaleToHeight"), 7.f);
	scale->drop();
}

TEST_F(ParticleAttributesTest, ShapeEmittersRoundTrip)
{
	const core::vector3df c(1, 2, 3);
	attach(Node->createCylinderEmitter(c, 4, core::vector3df(0, 0, 1), 6, true));
	scene::IParticleSystemSceneNode* back = readBack(Node);
	ASSERT_EQ(back->getEmitter()->getType(), scene::ParticleEmitterCylinder);
	const auto* cyl = static_cast<scene::IParticleCylinderEmitter*>(back->getEmitter());
	expectVec(cyl->getCenter(), c);
	expectVec(cyl->getNormal(), core::vector3df(0, 0, 1));
	EXPECT_EQ(cyl->getRadius(), 4.f);
	EXPECT_EQ(cyl->getLength(), 6.f);
	EXPECT_TRUE(cyl->getOutlineOnly());

	// The same node takes one emitter after another, while readBack gives a new node each time, so
	// no result can carry over from the previous shape.
	attach(Node->createRingEmitter(c, 5, 2));
	back = readBack(Node);
	ASSERT_EQ(back->getEmitter()->getType(), scene::ParticleEmitterRing);
	const auto* ring = static_cast<scene::IParticleRingEmitter*>(back->getEmitter());
	expectVec(ring->getCenter(), c);
	EXPECT_EQ(ring->getRadius(), 5.f);
	EXPECT_EQ(ring->getRingThickness(), 2.f);

	attach(Node->createSphereEmitter(c, 9));
	back = readBack(Node);
	ASSERT_EQ(back->getEmitter()->getType(), scene::ParticleEmitterSphere);
	EXPECT_EQ(static_cast<scene::IParticleSphereEmitter*>(back->getEmitter())->getRadius(), 9.f);

	attach(Node->createPointEmitter(core::vector3df(0, 2, 0), 3, 4));
	back = readBack(Node);
	ASSERT_EQ(back->getEmitter()->getType(), scene::ParticleEmitterPoint);
	EXPECT_EQ(back->getEmitter()->getMaxParticlesPerSecond(), 4u);

	// No emitter is written as an empty name and read back as none.
	Node->setEmitter(0);
	// Starts with a default emitter, so the null at the end proves that reading the empty name
	// removes one rather than leaving things as they were.
	scene::IParticleSystemSceneNode* none = Smgr->addParticleSystemSceneNode(true);
	io::IAttributes* attr = throughXml(Node);
	none->deserializeAttributes(attr);
	attr->drop();
	EXPECT_EQ(none->getEmitter(), nullptr);
}

TEST_F(ParticleAttributesTest, ReadingCorrectsRatesLifeTimesBoxAndDirection)
{
	// Rates are kept within 1 to 200 and the minimum may not exceed the maximum: 0 and 500 become
	// 1 and 200, 50 and 20 become 20 and 20. The inputs are signed because attributes store plain
	// integers, so negative values must be caught before they turn into huge unsigned rates.
	struct Case
	{
		s32 MinPPS, MaxPPS;
		u32 ExpectedMin, ExpectedMax;
	} cases[] = {{0, 500, 1, 200}, {50, 20, 20, 20}, {-3, -3, 1, 1}};
	for (const Case& c : cases)
	{
		io::IAttributes* in = newAttributes();
		in->addVector3d("Box", core::vector3df(0, -2, 3));
		// A direction without length is replaced by a slight upward one, (0, 0.01, 0).
		in->addVector3d("Direction", core::vector3df(0, 0, 0));
		in->addInt("MinParticlesPerSecond", c.MinPPS);
		in->addInt("MaxParticlesPerSecond", c.MaxPPS);
		in->addInt("MinLifeTime", 900);
		// A maximum life time below the minimum is raised to it, so both end at 900.
		in->addInt("MaxLifeTime", 100);
		scene::IParticleBoxEmitter* e = box(1, 1);
		// Given before reading, with no size entry in the attributes, to show that reading does
		// not reset what it does not find.
		e->setMinStartSize(core::dimension2df(7, 8));
		e->deserializeAttributes(in);
		EXPECT_EQ(e->getMinParticlesPerSecond(), c.ExpectedMin) << c.MinPPS << " " << c.MaxPPS;
		EXPECT_EQ(e->getMaxParticlesPerSecond(), c.ExpectedMax) << c.MinPPS << " " << c.MaxPPS;
		EXPECT_EQ(e->getMinLifeTime(), 900u);
		EXPECT_EQ(e->getMaxLifeTime(), 900u);
		expectVec(e->getDirection(), core::vector3df(0, 0.01f, 0));
		expectVec(e->getBox().MinEdge, core::vector3df(-1, -1, -3)); // half extents <= 0 become 1
		expectVec(e->getBox().MaxEdge, core::vector3df(1, 1, 3));
		EXPECT_EQ(e->getMinStartSize(), core::dimension2df(7, 8)); // absent sizes are kept
		e->drop();
		in->drop();
	}
}

TEST_F(ParticleAttributesTest, EditorFlagAddsAnEmptyAffectorSlot)
{
	attach(box(5, 5));
	scene::IParticleGravityAffector* g = Node->createGravityAffector();
	Node->addAffector(g);
	g->drop();
	io::IAttributes* attr = newAttributes();
	io::SAttributeReadWriteOptions options;
	options.Flags = io::ARWF_FOR_EDITOR;
	Node->serializeAttributes(attr, &options);
	// The empty slot follows the real affectors, so it must be the last attribute written.
	const s32 last = (s32)attr->getAttributeCount() - 1;
	EXPECT_STREQ(attr->getAttributeName(last), "Affector");
	EXPECT_STREQ(attr->getAttributeAsEnumeration(last), "None");
	attr->drop();

	// The slot named "None" is read without creating anything: one affector goes in and one comes
	// out.
	scene::IParticleSystemSceneNode* back = readBack(Node, io::ARWF_FOR_EDITOR);
	EXPECT_EQ(back->getAffectors().size(), 1u);

	// Without an "Emitter" entry the emitter and affectors stay.
	io::IAttributes* plain = newAttributes();
	plain->addBool("GlobalParticles", true);
	back->deserializeAttributes(plain);
	plain->drop();
	EXPECT_TRUE(back->getEmitter());
	EXPECT_EQ(back->getAffectors().size(), 1u);
}

TEST_F(ParticleAttributesTest, SceneFilesKeepParticleSystems)
{
	// The name is the only link to the node after loading, which builds a new object.
	Node->setName("sparks");
	attach(Node->createSphereEmitter(core::vector3df(1, 2, 3), 4, core::vector3df(0, 1, 0), 6, 8));
	scene::IParticleAffector* fade = Node->createFadeOutParticleAffector(video::SColor(1, 2, 3, 4), 500);
	Node->addAffector(fade);
	fade->drop();

	std::vector<c8> buffer(64 * 1024);
	io::IWriteFile* out = FileSystem->openMemoryWriteFile(buffer.data(), (long)buffer.size(), "scene.qel");
	ASSERT_TRUE(Smgr->saveScene(out));
	const long length = out->getPos();
	out->drop();
	// The scene must be empty before loading, or the search by name could find the old node.
	Smgr->clear();

	io::IReadFile* in = FileSystem->openMemoryReadFile(buffer.data(), length, "scene.qel");
	ASSERT_TRUE(Smgr->loadScene(in));
	in->drop();
	auto* loaded = static_cast<scene::IParticleSystemSceneNode*>(Smgr->getSceneNodeFromName("sparks"));
	ASSERT_TRUE(loaded);
	ASSERT_EQ(loaded->getType(), scene::SceneNodeParticleSystem);
	ASSERT_TRUE(loaded->getEmitter());
	ASSERT_EQ(loaded->getEmitter()->getType(), scene::ParticleEmitterSphere);
	EXPECT_EQ(loaded->getEmitter()->getMaxParticlesPerSecond(), 8u);
	// The size is asserted first because the next line dereferences begin().
	ASSERT_EQ(loaded->getAffectors().size(), 1u);
	EXPECT_EQ((*loaded->getAffectors().begin())->getType(), scene::ParticleAffectorFadeOut);
	// clear() took the fixture's node out of the scene, so the pointer is reset to keep it from
	// being used later.
	Node = 0;
}

} // end anonymous namespace
} // end namespace test
} // end namespace qel
