// The particle families through the C interface: factories, emitters and affectors of every kind
// used through their own handles and through the ParticleEmitter / ParticleAffector exports, and
// the particle system node's emitter, affector list and steps. Objects are made with the engine's
// interfaces of a null-driver device; everything under test is called through the exports.
#include "nullSceneFixture.h"
#include "baseAddressCheck.h"
#include "capiConvert.h"
#include "scene/IAnimatedMeshSceneNode.h"
#include "scene/IGeometryCreator.h"
#include "scene/IMeshSceneNode.h"
#include "scene/IParticleAnimatedMeshSceneNodeEmitter.h"
#include "scene/IParticleAttractionAffector.h"
#include "scene/IParticleMeshEmitter.h"
#include "scene/IParticleSystemSceneNode.h"
#include "scene/SAnimatedMesh.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{

QelVector3df v3(float x, float y, float z)
{
	return QelVector3df{x, y, z};
}

QelDimension2df d2(float w, float h)
{
	return QelDimension2df{w, h};
}

// Reports a failure without ending the calling test: a fatal ASSERT returns only from the function
// it stands in, so a null got skips the three reads below and the caller goes on. The components
// are compared with EXPECT_FLOAT_EQ, which allows a few units of rounding in the last place.
void expectVector(const QelVector3df* got, float x, float y, float z)
{
	ASSERT_NE(got, nullptr);
	EXPECT_FLOAT_EQ(got->X, x);
	EXPECT_FLOAT_EQ(got->Y, y);
	EXPECT_FLOAT_EQ(got->Z, z);
}

// Works like expectVector, null check included, for width and height.
void expectSize(const QelDimension2df* got, float w, float h)
{
	ASSERT_NE(got, nullptr);
	EXPECT_FLOAT_EQ(got->Width, w);
	EXPECT_FLOAT_EQ(got->Height, h);
}

// The arguments every emitter factory shares, distinct and asymmetric.
const QelVector3df Direction = v3(0.25f, 0.5f, -0.75f);
// The tests compare the getters with literals, not with these names, so a change here must be
// repeated in the emitter test (7, 19, 0x80102030 and so on). Minimum and maximum differ
// throughout, and so do the bytes of each colour, so swapped arguments show up as wrong values.
const uint32_t MinPPS = 7, MaxPPS = 19;
const uint32_t MinColor = 0x80102030u, MaxColor = 0xF0E0D0C0u;
const uint32_t LifeMin = 1200, LifeMax = 3400;
const int32_t MaxAngle = 17;
const QelDimension2df MinSize = d2(2.f, 3.f), MaxSize = d2(5.f, 11.f);

// Adds to the null-driver scene what the factories need: a particle system node, a cube mesh, and
// an animated mesh wrapped round that cube with a scene node showing it. The fixture drops the
// mesh and the animated mesh itself; the two scene nodes come from the manager's add calls and are
// not dropped here.
class ParticleFamilies : public NullSceneTest
{
protected:
	void SetUp() override
	{
		NullSceneTest::SetUp();
		qel::scene::IParticleSystemSceneNode* node = Manager->addParticleSystemSceneNode(false);
		ASSERT_NE(node, nullptr);
		// The C handle is the engine object's own address under another type, so the casts here
		// and in node() change no bits and take no reference.
		Node = reinterpret_cast<QelParticleSystemSceneNode*>(node);
		CubeMesh = Manager->getGeometryCreator()->createCubeMesh(qel::core::vector3df(4.f, 6.f, 8.f));
		Animated = new qel::scene::SAnimatedMesh(CubeMesh);
		AnimatedNode = Manager->addAnimatedMeshSceneNode(Animated);
	}
	void TearDown() override
	{
		// SetUp can stop at its assertion before the meshes exist, and TearDown still runs then,
		// hence the null checks. The fixture's references go before the base class drops the
		// device and expects that drop to succeed.
		if (Animated)
			Animated->drop();
		if (CubeMesh)
			CubeMesh->drop();
		NullSceneTest::TearDown();
	}

	qel::scene::IParticleSystemSceneNode* node() const
	{
		return reinterpret_cast<qel::scene::IParticleSystemSceneNode*>(Node);
	}

	QelParticleSystemSceneNode* Node = nullptr;
	qel::scene::IMesh* CubeMesh = nullptr;
	qel::scene::SAnimatedMesh* Animated = nullptr;
	qel::scene::IAnimatedMeshSceneNode* AnimatedNode = nullptr;
};

// The mesh and animated-mesh emitters share their vertex settings; each kind has its own exports.
template <class E>
struct VertexSettings
{
	// The tables are filled by position. setUseNormal and setEvery have the same type, as do
	// isUsingNormal and getEvery, so exchanging two of them compiles; keep the initialisers in
	// this order.
	void (*setUseNormal)(E*, bool);
	void (*setModifier)(E*, float);
	void (*setEvery)(E*, bool);
	bool (*isUsingNormal)(E*);
	float (*getModifier)(E*);
	bool (*getEvery)(E*);

	// The factory passed no normal direction, modifier 42.5 and every vertex.
	void check(E* e) const
	{
		EXPECT_FALSE(isUsingNormal(e));
		EXPECT_FLOAT_EQ(getModifier(e), 42.5f);
		EXPECT_TRUE(getEvery(e));
		// Each setter moves its value away from what the factory gave (false to true, 42.5 to
		// 8.25, true to false), so a setter without effect fails. The three are read only after
		// the last set, which also catches one setter undoing another.
		setUseNormal(e, true);
		setModifier(e, 8.25f);
		setEvery(e, false);
		EXPECT_TRUE(isUsingNormal(e));
		EXPECT_FLOAT_EQ(getModifier(e), 8.25f);
		EXPECT_FALSE(getEvery(e));
	}
};

// One row per emitter kind. The test calls make, compares the shared arguments, then hands the
// same emitter to own; each works on the base handle, and own casts it back to the kind's handle
// for the kind's exports.
struct EmitterCase
{
	const char* name;
	int type; // the kind's number in scene files
	// Returns a base handle whose reference belongs to the caller, who has to drop it. Kinds that
	// need no mesh or animated node ignore those parameters.
	std::function<QelParticleEmitter*(QelParticleSystemSceneNode*, QelMesh*, QelAnimatedMeshSceneNode*)> make;
	// Checks the kind's own factory arguments and round-trips its own setters.
	std::function<void(QelParticleEmitter*, QelMesh*, QelAnimatedMeshSceneNode*)> own;
	// Asks through the kind's own GetType export. The point emitter is handled as a plain
	// QelParticleEmitter, so its row asks the base export again.
	std::function<int(QelParticleEmitter*)> ownType;
};

// The order of the rows matters: RealObjectsKeepTheirAddressAsTheirBases pairs row i with entry i
// of its emitterFamilies array, for example row 2, the box, with "ParticleBoxEmitter". A new row
// needs a name at the same position there, or that loop reads past the end of the array.
std::vector<EmitterCase> emitterCases()
{
	return {
		{"point", 0,
			[](QelParticleSystemSceneNode* n, QelMesh*, QelAnimatedMeshSceneNode*) {
				return ParticleSystemSceneNodeCreatePointEmitter(n, &Direction, MinPPS, MaxPPS, MinColor, MaxColor,
					LifeMin, LifeMax, MaxAngle, &MinSize, &MaxSize);
			},
			[](QelParticleEmitter*, QelMesh*, QelAnimatedMeshSceneNode*) {},
			[](QelParticleEmitter* e) { return static_cast<int>(ParticleEmitterGetType(e)); }},
		{"animated mesh", 1,
			[](QelParticleSystemSceneNode* n, QelMesh*, QelAnimatedMeshSceneNode* a) {
				// The values false, 42.5 and true are the ones VertexSettings::check expects to
				// find first, so they must change together with it.
				return qelParticleAnimatedMeshSceneNodeEmitterAsParticleEmitter(
					ParticleSystemSceneNodeCreateAnimatedMeshSceneNodeEmitter(n, a, false, &Direction, 42.5f, 3, true,
						MinPPS, MaxPPS, MinColor, MaxColor, LifeMin, LifeMax, MaxAngle, &MinSize, &MaxSize));
			},
			[](QelParticleEmitter* base, QelMesh*, QelAnimatedMeshSceneNode* a) {
				// The cast back relies on the derived object and its base having one address,
				// which RealObjectsKeepTheirAddressAsTheirBases checks for these families.
				auto* e = reinterpret_cast<QelParticleAnimatedMeshSceneNodeEmitter*>(base);
				EXPECT_EQ(ParticleAnimatedMeshSceneNodeEmitterGetAnimatedMeshSceneNode(e), a);
				VertexSettings<QelParticleAnimatedMeshSceneNodeEmitter>{
					ParticleAnimatedMeshSceneNodeEmitterSetUseNormalDirection,
					ParticleAnimatedMeshSceneNodeEmitterSetNormalDirectionModifier,
					ParticleAnimatedMeshSceneNodeEmitterSetEveryMeshVertex,
					ParticleAnimatedMeshSceneNodeEmitterIsUsingNormalDirection,
					ParticleAnimatedMeshSceneNodeEmitterGetNormalDirectionModifier,
					ParticleAnimatedMeshSceneNodeEmitterGetEveryMeshVertex}
					.check(e);
				// Clearing the node comes last because the check above needs the original one. The
				// emitter stays without a node for the rest of the test, which from here on only
				// sets, reads and drops it and asks it for no particles.
				ParticleAnimatedMeshSceneNodeEmitterSetAnimatedMeshSceneNode(e, nullptr);
				EXPECT_EQ(ParticleAnimatedMeshSceneNodeEmitterGetAnimatedMeshSceneNode(e), nullptr);
			},
			[](QelParticleEmitter* e) {
				return static_cast<int>(
					ParticleAnimatedMeshSceneNodeEmitterGetType(reinterpret_cast<QelParticleAnimatedMeshSceneNodeEmitter*>(e)));
			}},
		{"box", 2,
			[](QelParticleSystemSceneNode* n, QelMesh*, QelAnimatedMeshSceneNode*) {
				// Six different edge values, so a swap of edges or axes on the way through the
				// interface cannot go unnoticed.
				QelAabbox3df box{v3(-1.f, -2.f, -3.f), v3(4.f, 5.f, 6.f)};
				return qelParticleBoxEmitterAsParticleEmitter(ParticleSystemSceneNodeCreateBoxEmitter(n, &box, &Direction,
					MinPPS, MaxPPS, MinColor, MaxColor, LifeMin, LifeMax, MaxAngle, &MinSize, &MaxSize));
			},
			[](QelParticleEmitter* base, QelMesh*, QelAnimatedMeshSceneNode*) {
				auto* e = reinterpret_cast<QelParticleBoxEmitter*>(base);
				const QelAabbox3df* box = ParticleBoxEmitterGetBox(e);
				expectVector(&box->MinEdge, -1.f, -2.f, -3.f);
				expectVector(&box->MaxEdge, 4.f, 5.f, 6.f);
				QelAabbox3df other{v3(10.f, 20.f, 30.f), v3(11.f, 23.f, 37.f)};
				ParticleBoxEmitterSetBox(e, &other);
				expectVector(&ParticleBoxEmitterGetBox(e)->MinEdge, 10.f, 20.f, 30.f);
				expectVector(&ParticleBoxEmitterGetBox(e)->MaxEdge, 11.f, 23.f, 37.f);
			},
			[](QelParticleEmitter* e) {
				return static_cast<int>(ParticleBoxEmitterGetType(reinterpret_cast<QelParticleBoxEmitter*>(e)));
			}},
		{"cylinder", 3,
			[](QelParticleSystemSceneNode* n, QelMesh*, QelAnimatedMeshSceneNode*) {
				// The normal has unit length (0.36 + 0.64 = 1), so it reads back the same whether
				// or not it is normalised on the way; the replacement normal below has unit length
				// too.
				QelVector3df center = v3(1.f, 2.f, 3.f), normal = v3(0.6f, 0.8f, 0.f);
				return qelParticleCylinderEmitterAsParticleEmitter(ParticleSystemSceneNodeCreateCylinderEmitter(n, &center,
					4.5f, &normal, 7.5f, true, &Direction, MinPPS, MaxPPS, MinColor, MaxColor, LifeMin, LifeMax,
					MaxAngle, &MinSize, &MaxSize));
			},
			[](QelParticleEmitter* base, QelMesh*, QelAnimatedMeshSceneNode*) {
				auto* e = reinterpret_cast<QelParticleCylinderEmitter*>(base);
				expectVector(ParticleCylinderEmitterGetCenter(e), 1.f, 2.f, 3.f);
				expectVector(ParticleCylinderEmitterGetNormal(e), 0.6f, 0.8f, 0.f);
				EXPECT_FLOAT_EQ(ParticleCylinderEmitterGetRadius(e), 4.5f);
				EXPECT_FLOAT_EQ(ParticleCylinderEmitterGetLength(e), 7.5f);
				EXPECT_TRUE(ParticleCylinderEmitterGetOutlineOnly(e));
				QelVector3df center = v3(-7.f, 8.f, -9.f), normal = v3(0.f, 0.f, 1.f);
				ParticleCylinderEmitterSetCenter(e, &center);
				ParticleCylinderEmitterSetNormal(e, &normal);
				ParticleCylinderEmitterSetRadius(e, 0.5f);
				ParticleCylinderEmitterSetLength(e, 12.f);
				ParticleCylinderEmitterSetOutlineOnly(e, false);
				expectVector(ParticleCylinderEmitterGetCenter(e), -7.f, 8.f, -9.f);
				expectVector(ParticleCylinderEmitterGetNormal(e), 0.f, 0.f, 1.f);
				EXPECT_FLOAT_EQ(ParticleCylinderEmitterGetRadius(e), 0.5f);
				EXPECT_FLOAT_EQ(ParticleCylinderEmitterGetLength(e), 12.f);
				EXPECT_FALSE(ParticleCylinderEmitterGetOutlineOnly(e));
			},
			[](QelParticleEmitter* e) {
				return static_cast<int>(ParticleCylinderEmitterGetType(reinterpret_cast<QelParticleCylinderEmitter*>(e)));
			}},
		{"mesh", 4,
			[](QelParticleSystemSceneNode* n, QelMesh* m, QelAnimatedMeshSceneNode*) {
				return qelParticleMeshEmitterAsParticleEmitter(ParticleSystemSceneNodeCreateMeshEmitter(n, m, false,
					&Direction, 42.5f, 3, true, MinPPS, MaxPPS, MinColor, MaxColor, LifeMin, LifeMax, MaxAngle,
					&MinSize, &MaxSize));
			},
			[](QelParticleEmitter* base, QelMesh* m, QelAnimatedMeshSceneNode*) {
				auto* e = reinterpret_cast<QelParticleMeshEmitter*>(base);
				EXPECT_EQ(ParticleMeshEmitterGetMesh(e), m);
				// The buffer number is read through the engine's interface, on the same address as
				// the C handle. It is the 3 passed to the factory.
				EXPECT_EQ(reinterpret_cast<qel::scene::IParticleMeshEmitter*>(e)->getMBNumber(), 3);
				VertexSettings<QelParticleMeshEmitter>{ParticleMeshEmitterSetUseNormalDirection,
					ParticleMeshEmitterSetNormalDirectionModifier, ParticleMeshEmitterSetEveryMeshVertex,
					ParticleMeshEmitterIsUsingNormalDirection, ParticleMeshEmitterGetNormalDirectionModifier,
					ParticleMeshEmittergetEveryMeshVertex}
					.check(e);
				// As with the animated mesh emitter, the mesh is cleared after everything that
				// compares it, and no particles are asked for afterwards.
				ParticleMeshEmitterSetMesh(e, nullptr);
				EXPECT_EQ(ParticleMeshEmitterGetMesh(e), nullptr);
			},
			[](QelParticleEmitter* e) {
				return static_cast<int>(ParticleMeshEmitterGetType(reinterpret_cast<QelParticleMeshEmitter*>(e)));
			}},
		{"ring", 5,
			[](QelParticleSystemSceneNode* n, QelMesh*, QelAnimatedMeshSceneNode*) {
				QelVector3df center = v3(-1.f, 2.f, -3.f);
				return qelParticleRingEmitterAsParticleEmitter(ParticleSystemSceneNodeCreateRingEmitter(n, &center, 6.5f,
					1.25f, &Direction, MinPPS, MaxPPS, MinColor, MaxColor, LifeMin, LifeMax, MaxAngle, &MinSize,
					&MaxSize));
			},
			[](QelParticleEmitter* base, QelMesh*, QelAnimatedMeshSceneNode*) {
				auto* e = reinterpret_cast<QelParticleRingEmitter*>(base);
				expectVector(ParticleRingEmitterGetCenter(e), -1.f, 2.f, -3.f);
				EXPECT_FLOAT_EQ(ParticleRingEmitterGetRadius(e), 6.5f);
				EXPECT_FLOAT_EQ(ParticleRingEmitterGetRingThickness(e), 1.25f);
				QelVector3df center = v3(4.f, -5.f, 6.f);
				ParticleRingEmitterSetCenter(e, &center);
				ParticleRingEmitterSetRadius(e, 0.75f);
				ParticleRingEmitterSetRingThickness(e, 9.5f);
				expectVector(ParticleRingEmitterGetCenter(e), 4.f, -5.f, 6.f);
				EXPECT_FLOAT_EQ(ParticleRingEmitterGetRadius(e), 0.75f);
				EXPECT_FLOAT_EQ(ParticleRingEmitterGetRingThickness(e), 9.5f);
			},
			[](QelParticleEmitter* e) {
				return static_cast<int>(ParticleRingEmitterGetType(reinterpret_cast<QelParticleRingEmitter*>(e)));
			}},
		{"sphere", 6,
			[](QelParticleSystemSceneNode* n, QelMesh*, QelAnimatedMeshSceneNode*) {
				QelVector3df center = v3(3.f, -2.f, 1.f);
				return qelParticleSphereEmitterAsParticleEmitter(ParticleSystemSceneNodeCreateSphereEmitter(n, &center,
					2.75f, &Direction, MinPPS, MaxPPS, MinColor, MaxColor, LifeMin, LifeMax, MaxAngle, &MinSize,
					&MaxSize));
			},
			[](QelParticleEmitter* base, QelMesh*, QelAnimatedMeshSceneNode*) {
				auto* e = reinterpret_cast<QelParticleSphereEmitter*>(base);
				expectVector(ParticleSphereEmitterGetCenter(e), 3.f, -2.f, 1.f);
				EXPECT_FLOAT_EQ(ParticleSphereEmitterGetRadius(e), 2.75f);
				QelVector3df center = v3(-6.f, 5.f, -4.f);
				ParticleSphereEmitterSetCenter(e, &center);
				ParticleSphereEmitterSetRadius(e, 13.f);
				expectVector(ParticleSphereEmitterGetCenter(e), -6.f, 5.f, -4.f);
				EXPECT_FLOAT_EQ(ParticleSphereEmitterGetRadius(e), 13.f);
			},
			[](QelParticleEmitter* e) {
				return static_cast<int>(ParticleSphereEmitterGetType(reinterpret_cast<QelParticleSphereEmitter*>(e)));
			}},
	};
}

// Takes each row through one life: make, compare the factory's arguments through the base exports,
// run the kind's own checks, replace every shared setting, then drop. A failure of the null
// assertion ends the whole test, so the rows after it are not run.
TEST_F(ParticleFamilies, EveryEmitterKindTakesItsFactoryArgumentsAndWorksThroughTheEmitterExports)
{
	QelMesh* mesh = reinterpret_cast<QelMesh*>(CubeMesh);
	QelAnimatedMeshSceneNode* animated = reinterpret_cast<QelAnimatedMeshSceneNode*>(AnimatedNode);
	for (const EmitterCase& c : emitterCases())
	{
		// Adds the kind's name to each failure message in this pass; without it, the failures of
		// seven kinds would look alike.
		SCOPED_TRACE(c.name);
		QelParticleEmitter* e = c.make(Node, mesh, animated);
		ASSERT_NE(e, nullptr);
		EXPECT_EQ(static_cast<int>(ParticleEmitterGetType(e)), c.type);
		EXPECT_EQ(c.ownType(e), c.type);

		expectVector(ParticleEmitterGetDirection(e), 0.25f, 0.5f, -0.75f);
		EXPECT_EQ(ParticleEmitterGetMinParticlesPerSecond(e), 7u);
		EXPECT_EQ(ParticleEmitterGetMaxParticlesPerSecond(e), 19u);
		EXPECT_EQ(ParticleEmitterGetMinStartColor(e), 0x80102030u);
		EXPECT_EQ(ParticleEmitterGetMaxStartColor(e), 0xF0E0D0C0u);
		EXPECT_EQ(ParticleEmitterGetMinLifeTime(e), 1200u);
		EXPECT_EQ(ParticleEmitterGetMaxLifeTime(e), 3400u);
		EXPECT_EQ(ParticleEmittergetMaxAngleDegrees(e), 17);
		expectSize(ParticleEmitterGetMinStartSize(e), 2.f, 3.f);
		expectSize(ParticleEmitterGetMaxStartSize(e), 5.f, 11.f);

		// Runs between the two rounds of shared checks, so the second round also shows that the
		// base exports still work after the kind's own setters were used.
		c.own(e, mesh, animated);

		// Every value differs from the factory's, and the setters all run before the first read,
		// so a setter that does nothing or overwrites a value set earlier is caught. The angle of
		// -23 also checks that the sign survives.
		QelVector3df direction = v3(-0.125f, 0.375f, 0.625f);
		QelDimension2df minSize = d2(1.5f, 0.5f), maxSize = d2(21.f, 13.f);
		ParticleEmitterSetDirection(e, &direction);
		ParticleEmitterSetMinParticlesPerSecond(e, 3);
		ParticleEmitterSetMaxParticlesPerSecond(e, 31);
		ParticleEmitterSetMinStartColor(e, 0x01020304u);
		ParticleEmitterSetMaxStartColor(e, 0xFFFEFDFCu);
		ParticleEmitterSetMaxStartSize(e, &maxSize);
		ParticleEmitterSetMinStartSize(e, &minSize);
		ParticleEmitterSetMinLifeTime(e, 450);
		ParticleEmitterSetMaxLifeTime(e, 9100);
		ParticleEmitterSetMaxAngleDegrees(e, -23);
		expectVector(ParticleEmitterGetDirection(e), -0.125f, 0.375f, 0.625f);
		EXPECT_EQ(ParticleEmitterGetMinParticlesPerSecond(e), 3u);
		EXPECT_EQ(ParticleEmitterGetMaxParticlesPerSecond(e), 31u);
		EXPECT_EQ(ParticleEmitterGetMinStartColor(e), 0x01020304u);
		EXPECT_EQ(ParticleEmitterGetMaxStartColor(e), 0xFFFEFDFCu);
		expectSize(ParticleEmitterGetMinStartSize(e), 1.5f, 0.5f);
		expectSize(ParticleEmitterGetMaxStartSize(e), 21.f, 13.f);
		EXPECT_EQ(ParticleEmitterGetMinLifeTime(e), 450u);
		EXPECT_EQ(ParticleEmitterGetMaxLifeTime(e), 9100u);
		EXPECT_EQ(ParticleEmittergetMaxAngleDegrees(e), -23);

		int marker = 0;
		// Only the address is stored and compared. The marker is local to this pass, which is long
		// enough because the emitter is dropped before the pass ends.
		ParticleEmitterSetUserData(e, &marker);
		EXPECT_EQ(ParticleEmitterGetUserData(e), &marker);
		// Drop takes the address of the handle. It returns true when the last reference went, and
		// then sets the handle to null; true here therefore also shows that neither the node nor
		// the checks above kept a reference.
		EXPECT_TRUE(ParticleEmitterDrop(&e));
		EXPECT_EQ(e, nullptr);
	}
}

TEST_F(ParticleFamilies, EmittHandsOutTheEmittersOwnParticles)
{
	QelAabbox3df box{v3(-1.f, 2.f, -3.f), v3(4.f, 5.f, 6.f)};
	QelVector3df direction = v3(0.f, 0.03f, 0.01f);
	QelDimension2df size = d2(3.f, 7.f);
	// Equal minimum and maximum leave nothing random in rate, colour, lifetime or size, and an
	// angle of 0 keeps the direction, so only the position inside the box varies. The rate of 10
	// is one particle per 100 ms: by the sum used below, a step of 3000 ms would come to 30, which
	// is what the cap of 2 * 10 = 20 cuts down.
	QelParticleBoxEmitter* boxEmitter = ParticleSystemSceneNodeCreateBoxEmitter(Node, &box, &direction, 10, 10,
		0xFF102030u, 0xFF102030u, 1000, 1000, 0, &size, &size);
	QelParticleEmitter* e = qelParticleBoxEmitterAsParticleEmitter(boxEmitter);

	// Receives a pointer to particles that the emitter keeps. The test frees nothing and reads
	// them before it calls Emitt again.
	QelParticle* out = nullptr;
	// 10 per second over 250 ms: 250 / 100 + 0.5 gives 3.
	ASSERT_EQ(ParticleEmitterEmitt(e, 5000, 250, &out), 3);
	ASSERT_NE(out, nullptr);
	for (int i = 0; i < 3; ++i)
	{
		const QelParticle& p = out[i];
		// The birth time is the now argument, 5000, and the end is that plus the fixed lifetime of
		// 1000.
		EXPECT_EQ(p.startTime, 5000u);
		EXPECT_EQ(p.endTime, 6000u);
		EXPECT_EQ(p.color, 0xFF102030u);
		EXPECT_EQ(p.startColor, 0xFF102030u);
		// The position is random, so it is only bounded by the box, each axis with limits of its
		// own.
		EXPECT_GE(p.pos.X, -1.f);
		EXPECT_LE(p.pos.X, 4.f);
		EXPECT_GE(p.pos.Y, 2.f);
		EXPECT_LE(p.pos.Y, 5.f);
		EXPECT_GE(p.pos.Z, -3.f);
		EXPECT_LE(p.pos.Z, 6.f);
		expectVector(&p.vector, 0.f, 0.03f, 0.01f);
		expectVector(&p.startVector, 0.f, 0.03f, 0.01f);
		expectSize(&p.size, 3.f, 7.f);
		expectSize(&p.startSize, 3.f, 7.f);
	}
	// A long step is capped at twice the maximum rate.
	EXPECT_EQ(ParticleEmitterEmitt(e, 8000, 3000, &out), 20);
	// The conversion to the base handle took no reference, so this one drop releases the emitter,
	// and e must not be used after it.
	EXPECT_TRUE(ParticleBoxEmitterDrop(&boxEmitter));
}

// Affectors: for every kind, the factory's arguments, the kind's number through both GetType
// exports, and (where the kind has them) its own setters.
struct AffectorCase
{
	const char* name;
	int type;
	std::function<QelParticleAffector*(QelParticleSystemSceneNode*)> make;
	// Receives the base handle and casts it to the kind's own; it is empty for the scale affector,
	// which is handled through the base exports alone.
	std::function<void(QelParticleAffector*)> own;
	std::function<int(QelParticleAffector*)> ownType;
};

// As with the emitters, the order of the rows is tied to a name array, affectorFamilies in
// RealObjectsKeepTheirAddressAsTheirBases. The scale row comes last there under the plain name
// "ParticleAffector".
std::vector<AffectorCase> affectorCases()
{
	return {
		{"attraction", 1,
			[](QelParticleSystemSceneNode* n) {
				QelVector3df point = v3(1.f, -2.f, 3.f);
				// The flags attract, X, Y and Z alternate false, true, false, true, so a shift by
				// one position changes every one of them.
				return qelParticleAttractionAffectorAsParticleAffector(
					ParticleSystemSceneNodeCreateAttractionAffector(n, &point, 2.5f, false, true, false, true));
			},
			[](QelParticleAffector* base) {
				auto* a = reinterpret_cast<QelParticleAttractionAffector*>(base);
				expectVector(ParticleAttractionAffectorGetPoint(a), 1.f, -2.f, 3.f);
				EXPECT_FLOAT_EQ(reinterpret_cast<qel::scene::IParticleAttractionAffector*>(a)->getSpeed(), 2.5f);
				EXPECT_FALSE(ParticleAttractionAffectorGetAttract(a));
				EXPECT_TRUE(ParticleAttractionAffectorGetAffectX(a));
				EXPECT_FALSE(ParticleAttractionAffectorGetAffectY(a));
				EXPECT_TRUE(ParticleAttractionAffectorGetAffectZ(a));
				// Each flag's setter changes that flag alone.
				ParticleAttractionAffectorSetAffectX(a, false);
				EXPECT_FALSE(ParticleAttractionAffectorGetAffectX(a));
				EXPECT_FALSE(ParticleAttractionAffectorGetAffectY(a));
				EXPECT_TRUE(ParticleAttractionAffectorGetAffectZ(a));
				// Traced as X, Y, Z: the factory gave true, false, true; clearing X leaves false,
				// false, true; this call makes it false, true, true; and clearing Z ends with
				// false, true, false. All three are read after each step to show that the other
				// two stayed put.
				ParticleAttractionAffectorSetAffectY(a, true);
				EXPECT_FALSE(ParticleAttractionAffectorGetAffectX(a));
				EXPECT_TRUE(ParticleAttractionAffectorGetAffectY(a));
				EXPECT_TRUE(ParticleAttractionAffectorGetAffectZ(a));
				ParticleAttractionAffectorSetAffectZ(a, false);
				EXPECT_FALSE(ParticleAttractionAffectorGetAffectX(a));
				EXPECT_TRUE(ParticleAttractionAffectorGetAffectY(a));
				EXPECT_FALSE(ParticleAttractionAffectorGetAffectZ(a));
				ParticleAttractionAffectorSetAttract(a, true);
				EXPECT_TRUE(ParticleAttractionAffectorGetAttract(a));
				QelVector3df point = v3(-9.f, 8.f, -7.f);
				ParticleAttractionAffectorSetPoint(a, &point);
				expectVector(ParticleAttractionAffectorGetPoint(a), -9.f, 8.f, -7.f);
			},
			[](QelParticleAffector* a) {
				return static_cast<int>(ParticleAttractionAffectorGetType(reinterpret_cast<QelParticleAttractionAffector*>(a)));
			}},
		{"fade out", 2,
			[](QelParticleSystemSceneNode* n) {
				return qelParticleFadeOutAffectorAsParticleAffector(
					ParticleSystemSceneNodeCreateFadeOutParticleAffector(n, 0x11223344u, 750));
			},
			[](QelParticleAffector* base) {
				auto* a = reinterpret_cast<QelParticleFadeOutAffector*>(base);
				EXPECT_EQ(ParticleFadeOutAffectorGetTargetColor(a), 0x11223344u);
				// The factory takes the time as a whole number, while the getter and setter use
				// float; the 125.5 set below checks that a fraction is kept.
				EXPECT_FLOAT_EQ(ParticleFadeOutAffectorGetFadeOutTime(a), 750.f);
				ParticleFadeOutAffectorSetTargetColor(a, 0xAABBCCDDu);
				ParticleFadeOutAffectorSetFadeOutTime(a, 125.5f);
				EXPECT_EQ(ParticleFadeOutAffectorGetTargetColor(a), 0xAABBCCDDu);
				EXPECT_FLOAT_EQ(ParticleFadeOutAffectorGetFadeOutTime(a), 125.5f);
			},
			[](QelParticleAffector* a) {
				return static_cast<int>(ParticleFadeOutAffectorGetType(reinterpret_cast<QelParticleFadeOutAffector*>(a)));
			}},
		{"gravity", 3,
			[](QelParticleSystemSceneNode* n) {
				QelVector3df gravity = v3(0.1f, -0.5f, 0.25f);
				return qelParticleGravityAffectorAsParticleAffector(
					ParticleSystemSceneNodeCreateGravityAffector(n, &gravity, 1500));
			},
			[](QelParticleAffector* base) {
				auto* a = reinterpret_cast<QelParticleGravityAffector*>(base);
				expectVector(ParticleGravityAffectorGetGravity(a), 0.1f, -0.5f, 0.25f);
				EXPECT_FLOAT_EQ(ParticleGravityAffectorGetTimeForceLost(a), 1500.f);
				QelVector3df gravity = v3(-3.f, 2.f, -1.f);
				ParticleGravityAffectorSetGravity(a, &gravity);
				ParticleGravityAffectorSetTimeForceLost(a, 42.f);
				expectVector(ParticleGravityAffectorGetGravity(a), -3.f, 2.f, -1.f);
				EXPECT_FLOAT_EQ(ParticleGravityAffectorGetTimeForceLost(a), 42.f);
			},
			[](QelParticleAffector* a) {
				return static_cast<int>(ParticleGravityAffectorGetType(reinterpret_cast<QelParticleGravityAffector*>(a)));
			}},
		{"rotation", 4,
			[](QelParticleSystemSceneNode* n) {
				QelVector3df speed = v3(10.f, 20.f, 30.f), pivot = v3(1.f, 2.f, 3.f);
				return qelParticleRotationAffectorAsParticleAffector(
					ParticleSystemSceneNodeCreateRotationAffector(n, &speed, &pivot));
			},
			[](QelParticleAffector* base) {
				auto* a = reinterpret_cast<QelParticleRotationAffector*>(base);
				expectVector(ParticleRotationAffectorGetSpeed(a), 10.f, 20.f, 30.f);
				expectVector(ParticleRotationAffectorGetPivotPoint(a), 1.f, 2.f, 3.f);
				QelVector3df speed = v3(-4.f, 5.f, -6.f), pivot = v3(7.f, -8.f, 9.f);
				ParticleRotationAffectorSetSpeed(a, &speed);
				ParticleRotationAffectorSetPivotPoint(a, &pivot);
				expectVector(ParticleRotationAffectorGetSpeed(a), -4.f, 5.f, -6.f);
				expectVector(ParticleRotationAffectorGetPivotPoint(a), 7.f, -8.f, 9.f);
			},
			[](QelParticleAffector* a) {
				return static_cast<int>(ParticleRotationAffectorGetType(reinterpret_cast<QelParticleRotationAffector*>(a)));
			}},
		{"scale", 5,
			[](QelParticleSystemSceneNode* n) {
				QelDimension2df to = d2(2.f, 3.f);
				return ParticleSystemSceneNodeCreateScaleParticleAffector(n, &to);
			},
			[](QelParticleAffector*) {},
			[](QelParticleAffector* a) { return static_cast<int>(ParticleAffectorGetType(a)); }},
	};
}

TEST_F(ParticleFamilies, EveryAffectorKindTakesItsFactoryArgumentsAndWorksThroughTheAffectorExports)
{
	for (const AffectorCase& c : affectorCases())
	{
		SCOPED_TRACE(c.name);
		QelParticleAffector* a = c.make(Node);
		ASSERT_NE(a, nullptr);
		EXPECT_EQ(static_cast<int>(ParticleAffectorGetType(a)), c.type);
		EXPECT_EQ(c.ownType(a), c.type);
		c.own(a);
		// An affector starts enabled without being told so;
		// AffectChangesTheHostsParticlesUnlessDisabled relies on that for its first calls.
		EXPECT_TRUE(ParticleAffectorGetEnabled(a));
		ParticleAffectorSetEnabled(a, false);
		EXPECT_FALSE(ParticleAffectorGetEnabled(a));
		int marker = 0;
		ParticleAffectorSetUserData(a, &marker);
		EXPECT_EQ(ParticleAffectorGetUserData(a), &marker);
		EXPECT_TRUE(ParticleAffectorDrop(&a));
		EXPECT_EQ(a, nullptr);
	}
}

// Builds a particle as it is at birth: current and start values are equal, with a movement of 1
// along X and a size of 1 by 1. The fields not set here are zero from the empty initialiser.
QelParticle particle(uint32_t start, uint32_t end)
{
	QelParticle p{};
	p.startTime = start;
	p.endTime = end;
	p.vector = p.startVector = v3(1.f, 0.f, 0.f);
	p.size = p.startSize = d2(1.f, 1.f);
	p.color = p.startColor = 0xFFFFFFFFu;
	return p;
}

TEST_F(ParticleFamilies, AffectChangesTheHostsParticlesUnlessDisabled)
{
	QelDimension2df to = d2(2.f, 3.f);
	QelVector3df gravity = v3(0.f, -1.f, 0.f);
	QelParticleAffector* scale = ParticleSystemSceneNodeCreateScaleParticleAffector(Node, &to);
	QelParticleGravityAffector* gravityAffector = ParticleSystemSceneNodeCreateGravityAffector(Node, &gravity, 1000);

	// Half-way through its life a particle has grown by half of scaleTo, width and height apart.
	QelParticle ps[2] = {particle(1000, 2000), particle(1500, 2500)};
	ParticleAffectorAffect(scale, 1500, ps, 2);
	// The first particle lives from 1000 to 2000, so at 1500 the fraction is 500 / 1000 = 0.5,
	// giving 1 + 0.5 * 2 = 2 wide and 1 + 0.5 * 3 = 2.5 high. The second is born at 1500, so its
	// fraction is 0.
	expectSize(&ps[0].size, 2.f, 2.5f);
	expectSize(&ps[1].size, 1.f, 1.f); // just born

	// At 500 ms of 1000 the movement is half the start vector, half gravity.
	QelParticle g[1] = {particle(1000, 9000)};
	ParticleAffectorAffect(qelParticleGravityAffectorAsParticleAffector(gravityAffector), 1500, g, 1);
	// 0.5 * (1, 0, 0) + 0.5 * (0, -1, 0) = (0.5, -0.5, 0). The half comes from the affector's own
	// 1000 ms; the particle lives for 8000 ms, so a fraction of its life would be 0.0625 instead.
	expectVector(&g[0].vector, 0.5f, -0.5f, 0.f);

	QelParticle untouched[1] = {particle(1000, 2000)};
	ParticleAffectorSetEnabled(scale, false);
	ParticleAffectorSetEnabled(qelParticleGravityAffectorAsParticleAffector(gravityAffector), false);
	// Both disabled affectors get the same particle at a time when, enabled, they would change it:
	// the size below would show the scaling, the vector the gravity.
	ParticleAffectorAffect(scale, 1500, untouched, 1);
	ParticleAffectorAffect(qelParticleGravityAffectorAsParticleAffector(gravityAffector), 1500, untouched, 1);
	expectSize(&untouched[0].size, 1.f, 1.f);
	expectVector(&untouched[0].vector, 1.f, 0.f, 0.f);

	EXPECT_TRUE(ParticleAffectorDrop(&scale));
	EXPECT_TRUE(ParticleGravityAffectorDrop(&gravityAffector));
}

// An affector made here records what the node hands it on each step.
class RecordingAffector : public qel::scene::IParticleAffector
{
public:
	// Copies the first particle by value, so the test can look at it after the node has cleared or
	// replaced its particles. With a count of 0 the array is not touched and First keeps its
	// earlier content.
	void affect(qel::u32 now, qel::scene::SParticle* particles, qel::u32 count) override
	{
		Times.push_back(now);
		Counts.push_back(count);
		if (count)
			First = particles[0];
	}
	// The flag is only stored; affect records whether or not it is set.
	void setEnabled(bool enabled) override { Enabled = enabled; }
	bool getEnabled() const override { return Enabled; }
	qel::scene::EParticleAffectorType getType() const override { return qel::scene::ParticleAffectorNone; }

	// One entry is added to each per call, so the size of Counts is the number of times the node
	// called the affector.
	std::vector<qel::u32> Times, Counts;
	qel::scene::SParticle First{};
	bool Enabled = true;
};

// Follows one node through its steps with a point emitter and a recording affector, and checks
// reference counts on the way. The order is essential: the steps build on each other's times, and
// the recorder can be dropped only after its last reading.
TEST_F(ParticleFamilies, TheNodeStepsItsEmitterAndAffectors)
{
	QelVector3df direction = v3(0.f, 0.f, 0.f);
	QelDimension2df size = d2(1.f, 1.f);
	// Zero direction keeps each particle where it was born, so its position tells which space it
	// was placed in. A lifetime of 100000 ms outlasts the steps, so no particle disappears by age.
	QelParticleEmitter* point = ParticleSystemSceneNodeCreatePointEmitter(Node, &direction, 10, 10, 0xFFFFFFFFu,
		0xFFFFFFFFu, 100000, 100000, 0, &size, &size);
	ParticleSystemSceneNodeSetEmitter(Node, point);
	EXPECT_EQ(ParticleSystemSceneNodeGetEmitter(Node), point);

	auto* recorder = new RecordingAffector;
	// The static_cast comes first so that the handle holds the address of the IParticleAffector
	// base, which is what the node will call through.
	ParticleSystemSceneNodeAddAffector(Node, reinterpret_cast<QelParticleAffector*>(
		static_cast<qel::scene::IParticleAffector*>(recorder)));
	// One reference from new, held by the test, and one taken by the node.
	EXPECT_EQ(recorder->getReferenceCount(), 2);
	using AffectorList = qel::core::list<qel::scene::IParticleAffector*>;
	// The export hands out the node's own list, not a copy: the same pointer is read again after
	// RemoveAllAffectors and shows the change. The element type must match the engine's list
	// exactly, since the cast checks nothing.
	const auto* list = reinterpret_cast<const AffectorList*>(ParticleSystemSceneNodeGetAffectors(Node));
	ASSERT_EQ(list->size(), 1u);
	EXPECT_EQ(*list->begin(), recorder);

	// Global particles are placed by the node's transformation; local ones stay in node space.
	node()->setPosition(qel::core::vector3df(100.f, 0.f, 0.f));
	// Brings the absolute transformation up to date with the new position, as nothing is drawn
	// here to do it; the global step below takes its X of 100 from it.
	node()->updateAbsolutePosition();
	ParticleSystemSceneNodeSetParticlesAreGlobal(Node, false);
	ParticleSystemSceneNodeDoParticleSystem(Node, 1000); // the first step only records the time
	EXPECT_TRUE(recorder->Counts.empty());
	ParticleSystemSceneNodeDoParticleSystem(Node, 1250);
	ASSERT_EQ(recorder->Counts.size(), 1u);
	EXPECT_EQ(recorder->Times[0], 1250u);
	// One particle, although the same rate and step length give 3 with the box emitter above; the
	// sum used there does not carry over to the point emitter.
	EXPECT_EQ(recorder->Counts[0], 1u);
	// The node stands at X = 100, yet a local particle still reads 0.
	EXPECT_FLOAT_EQ(recorder->First.pos.X, 0.f);

	// Without this the next step would hand over two particles, as the first is still alive.
	// Clearing does not restart the clock: the step at 1500 emits at once, 250 ms after the last,
	// instead of only recording the time.
	ParticleSystemSceneNodeClearParticles(Node);
	ParticleSystemSceneNodeSetParticlesAreGlobal(Node, true);
	ParticleSystemSceneNodeDoParticleSystem(Node, 1500);
	ASSERT_EQ(recorder->Counts.size(), 2u);
	EXPECT_EQ(recorder->Counts[1], 1u); // the cleared particle is gone, a new one was born
	EXPECT_FLOAT_EQ(recorder->First.pos.X, 100.f);

	ParticleSystemSceneNodeRemoveAllAffectors(Node);
	EXPECT_EQ(list->size(), 0u);
	EXPECT_EQ(recorder->getReferenceCount(), 1);
	// The test's own reference is the last one, so this deletes the recorder.
	recorder->drop();

	// The deprecated particle size reaches the emitter's start sizes, width and height apart.
	QelDimension2df particleSize = d2(3.f, 8.f);
	ParticleSystemSceneNodeSetParticleSize(Node, &particleSize);
	// Minimum and maximum both become the new size, although the emitter was made with 1 by 1. The
	// host's handle sees it because the node uses the same object.
	expectSize(ParticleEmitterGetMinStartSize(point), 3.f, 8.f);
	expectSize(ParticleEmitterGetMaxStartSize(point), 3.f, 8.f);

	// Replacing the emitter releases the node's reference: the host's is the last.
	ParticleSystemSceneNodeSetEmitter(Node, nullptr);
	EXPECT_EQ(ParticleSystemSceneNodeGetEmitter(Node), nullptr);
	// True shows that the node has let go. The second drop gets the handle that this one set to
	// null, and returns false without harm.
	EXPECT_TRUE(ParticleEmitterDrop(&point));
	EXPECT_EQ(point, nullptr);
	EXPECT_FALSE(ParticleEmitterDrop(&point));
}

TEST_F(ParticleFamilies, ADerivedEmitterHandleDropsThroughItsOwnAndItsBaseExports)
{
	QelAabbox3df box{v3(0.f, 0.f, 0.f), v3(1.f, 2.f, 3.f)};
	QelVector3df direction = v3(0.f, 1.f, 0.f);
	QelDimension2df size = d2(1.f, 1.f);
	QelParticleBoxEmitter* e = ParticleSystemSceneNodeCreateBoxEmitter(Node, &box, &direction, 1, 2, 0, 0, 10, 20,
		0, &size, &size);
	ParticleSystemSceneNodeSetEmitter(Node, qelParticleBoxEmitterAsParticleEmitter(e));
	// The node holds a second reference, so the drop returns false and leaves the handle as it
	// was. The host's reference is gone all the same: e stays usable only while the node keeps the
	// emitter, and must not be dropped again.
	EXPECT_FALSE(ParticleBoxEmitterDrop(&e));
	EXPECT_NE(e, nullptr);
	// The node's handle is the same object: the box exports work on what GetEmitter gives.
	auto* fromNode = reinterpret_cast<QelParticleBoxEmitter*>(ParticleSystemSceneNodeGetEmitter(Node));
	EXPECT_EQ(fromNode, e);
	EXPECT_FLOAT_EQ(ParticleBoxEmitterGetBox(fromNode)->MaxEdge.Z, 3.f);
}

// Objects of every derived family of these tables, converted to each base the way the engine
// converts them, keep their address: a derived handle works with its bases' exports.
TEST_F(ParticleFamilies, RealObjectsKeepTheirAddressAsTheirBases)
{
	// Maps a family name to the address of a real object, as checkBaseAddresses takes it. The void
	// pointer forgets the type, so the code that drops the objects has to cast back to the type
	// that was stored.
	std::map<std::string, void*> objects = {{"ParticleSystemSceneNode", Node},
		{"MetaTriangleSelector", Manager->createMetaTriangleSelector()}};
	QelMesh* mesh = reinterpret_cast<QelMesh*>(CubeMesh);
	QelAnimatedMeshSceneNode* animated = reinterpret_cast<QelAnimatedMeshSceneNode*>(AnimatedNode);
	// Entry i names the family of row i of emitterCases. The point emitter stands for
	// "ParticleEmitter" because it has no handle type of its own.
	const char* emitterFamilies[] = {"ParticleEmitter", "ParticleAnimatedMeshSceneNodeEmitter", "ParticleBoxEmitter",
		"ParticleCylinderEmitter", "ParticleMeshEmitter", "ParticleRingEmitter", "ParticleSphereEmitter"};
	const auto emitters = emitterCases();
	for (size_t i = 0; i < emitters.size(); ++i)
		objects[emitterFamilies[i]] = emitters[i].make(Node, mesh, animated);
	const char* affectorFamilies[] = {"ParticleAttractionAffector", "ParticleFadeOutAffector", "ParticleGravityAffector",
		"ParticleRotationAffector", "ParticleAffector"};
	const auto affectors = affectorCases();
	for (size_t i = 0; i < affectors.size(); ++i)
		objects[affectorFamilies[i]] = affectors[i].make(Node);

	const int checked = checkBaseAddresses(objects);
	// A lower bound on the returned count, so that the test cannot pass with hardly anything
	// compared.
	EXPECT_GE(checked, 12);

	auto* meta = static_cast<QelMetaTriangleSelector*>(objects["MetaTriangleSelector"]);
	EXPECT_TRUE(MetaTriangleSelectorDrop(&meta));
	// Each object was made by this test and attached to nothing, so each drop must be the last.
	// The emitters and affectors were stored as base handles and go through the base exports; the
	// family name in the message tells which one failed.
	for (const char* family : emitterFamilies)
	{
		auto* e = static_cast<QelParticleEmitter*>(objects[family]);
		EXPECT_TRUE(ParticleEmitterDrop(&e)) << family;
	}
	for (const char* family : affectorFamilies)
	{
		auto* a = static_cast<QelParticleAffector*>(objects[family]);
		EXPECT_TRUE(ParticleAffectorDrop(&a)) << family;
	}
}

} // namespace
