// Animator settings through attributes and their XML form: what each kind writes, that reading it
// back (and cloning) gives an animator that moves a node the same way, and the editor's extra
// empty entries.
#include "sceneTestSupport.h"
#include "io/IAttributeExchangingObject.h"
#include "io/IAttributes.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "io/IXMLReader.h"
#include "io/IXMLWriter.h"
#include "scene/IMeshSceneNode.h"
#include "scene/ISceneNodeAnimator.h"
#include "video/ITexture.h"
#include <functional>
#include <string>
#include <vector>

namespace qel
{
namespace test
{
namespace
{

// Compares animators by their text and their movement instead of by internal state. written()
// turns what an animator serialises into "name=value" strings, motion() turns what it does to a
// cube into one line per sampled time, and throughXml() sends attributes through an XML file held
// in memory. The tests share the fixture's textures and the virtual clock, which has to be set
// before an animator is made because start times are taken from it.
class AnimatorAttributesTest : public SceneTest
{
protected:
	AnimatorAttributesTest()
	{
		video::IVideoDriver* driver = Driver;
		// The names matter: a texture attribute is written as its name, such as "blue.png", and
		// reading the XML has to lead from that name back to the same texture.
		for (const c8* name : {"red.png", "green.png", "blue.png"})
			Textures.pushBack(driver->addTextureBySize(core::dimension2d<u32>(2, 2), name));
	}

	io::IAttributes* newAttributes() { return FileSystem->createAttributes(Driver); }

	//! in written as XML into memory and read back into new attributes (one reference for the caller).
	io::IAttributes* throughXml(io::IAttributes* in)
	{
		// Both memory files work directly on this buffer, so it has to outlive them; they are
		// dropped before the function returns.
		std::vector<c8> buffer(64 * 1024);
		io::IWriteFile* out = FileSystem->openMemoryWriteFile(buffer.data(), (long)buffer.size(), "anim.xml");
		io::IXMLWriter* writer = FileSystem->createXmlWriterForFile(out);
		EXPECT_TRUE(in->write(writer, true));
		writer->drop();
		// Taken before the file is dropped. The reader gets this length rather than the buffer
		// size, so it sees the XML and not the zero bytes after it.
		const long length = out->getPos();
		out->drop();

		io::IReadFile* file = FileSystem->openMemoryReadFile(buffer.data(), length, "anim.xml");
		io::IXMLReader* reader = FileSystem->createXmlReaderForFile(file);
		io::IAttributes* back = newAttributes();
		EXPECT_TRUE(back->read(reader));
		reader->drop();
		file->drop();
		return back;
	}

	//! Names and text values of everything anim writes, in order.
	std::vector<std::string> written(scene::ISceneNodeAnimator* anim, s32 flags = 0)
	{
		io::IAttributes* attr = newAttributes();
		io::SAttributeReadWriteOptions options;
		options.Flags = flags;
		anim->serializeAttributes(attr, &options);
		std::vector<std::string> out;
		// An entry reads like "Radius=2.000000", so comparing two of these lists checks names,
		// order and values at once, to the precision of the text.
		for (u32 i = 0; i < attr->getAttributeCount(); ++i)
			out.push_back(std::string(attr->getAttributeName((s32)i)) + "=" +
				attr->getAttributeAsString((s32)i).c_str());
		attr->drop();
		return out;
	}

	//! Position, rotation and layer-0 texture of a cube carrying anim after frames at each time.
	std::vector<std::string> motion(scene::ISceneNodeAnimator* anim)
	{
		// A cube rather than an empty node, because the texture animator needs a material to act
		// on.
		scene::IMeshSceneNode* cube = Smgr->addCubeSceneNode();
		cube->addAnimator(anim);
		std::vector<std::string> out;
		// The times reach different phases of the cases below. The 1200 ms ping-pong flight is on
		// its way out at 250, on its way back at 1300 and finished by 2600.
		for (u32 t : {0u, 250u, 1300u, 2600u, 7000u})
		{
			frame(t);
			const core::vector3df p = cube->getPosition(), r = cube->getRotation();
			char line[160];
			// Three decimals hide tiny rounding differences. The texture is compared by address,
			// so an equal-looking texture under another pointer would fail.
			std::snprintf(line, sizeof(line), "t%u p(%.3f %.3f %.3f) r(%.3f %.3f %.3f) tex %p", t, p.X, p.Y, p.Z, r.X,
				r.Y, r.Z, (void*)cube->getMaterial(0).getTexture(0));
			out.push_back(line);
		}
		// Takes the cube and its hold on the animator out of the scene, so later frames no longer
		// drive this animator.
		cube->remove();
		os::Clock::setTime(0);
		return out;
	}

	core::array<video::ITexture*> Textures;
};

core::array<core::vector3df> points(std::initializer_list<core::vector3df> list)
{
	core::array<core::vector3df> out;
	for (const core::vector3df& p : list)
		out.pushBack(p);
	return out;
}

TEST_F(AnimatorAttributesTest, XmlRoundTripAndCloneKeepTheMotion)
{
	struct Case
	{
		const c8* kind;
		// A function rather than a ready animator, so that creation happens inside the loop, after
		// the clock is back at 0.
		std::function<scene::ISceneNodeAnimator*()> make;
		std::vector<std::string> names;
	};
	const Case cases[] = {
		{"flyCircle",
			[&] { return Smgr->createFlyCircleAnimator({1, 2, 3}, 7.5f, 0.002f, {1, 0, 0}, 0.f, 3.25f); },
			{"Center", "Radius", "Speed", "Direction", "RadiusEllipsoid"}},
		{"flyStraight",
			[&] { return Smgr->createFlyStraightAnimator({1, 2, 3}, {-9, 12, 3}, 1200, false, true); },
			{"Start", "End", "TimeForWay", "Loop", "PingPong"}},
		{"followSpline",
			[&] {
				return Smgr->createFollowSplineAnimator(
					0, points({{0, 0, 0}, {10, 0, 5}, {10, 10, 0}}), 2.f, 0.25f, false, false);
			},
			{"Speed", "Tightness", "Loop", "PingPong", "Point1", "Point2", "Point3"}},
		{"rotation", [&] { return Smgr->createRotationAnimator({0.1f, -0.2f, 0.5f}); }, {"Rotation"}},
		{"texture", [&] { return Smgr->createTextureAnimator(Textures, 300, false); },
			{"TimePerFrame", "Loop", "Texture1", "Texture2", "Texture3"}},
	};
	for (const Case& k : cases)
	{
		SCOPED_TRACE(k.kind);
		os::Clock::setTime(0);
		scene::ISceneNodeAnimator* original = k.make();
		// Cloned before any frame runs, because motion() advances the animator's state and a later
		// clone could start from there.
		scene::ISceneNodeAnimator* copy = original->createClone(0);

		io::IAttributes* attr = newAttributes();
		original->serializeAttributes(attr);
		// Stops the test on a wrong count, since the loop below indexes the attributes by the
		// expected names.
		ASSERT_EQ(k.names.size(), attr->getAttributeCount());
		for (u32 i = 0; i < k.names.size(); ++i)
			EXPECT_STREQ(k.names[i].c_str(), attr->getAttributeName((s32)i));
		io::IAttributes* back = throughXml(attr);

		// Read into an animator of the same kind made with the factory's different settings.
		scene::ISceneNodeAnimator* read = Smgr->createSceneNodeAnimator(k.kind);
		ASSERT_NE(nullptr, read);
		read->deserializeAttributes(back);
		EXPECT_EQ(written(original), written(read));

		const std::vector<std::string> expected = motion(original);
		EXPECT_EQ(expected, motion(read));
		EXPECT_EQ(expected, motion(copy));
		// motion() leaves the creator's reference alone, so each of the three still has one to
		// give up.
		for (scene::ISceneNodeAnimator* a : {original, copy, read})
			a->drop();
		back->drop();
		attr->drop();
	}

	// The deletion animator has no settings to write.
	scene::ISceneNodeAnimator* deletion = Smgr->createDeleteAnimator(100);
	EXPECT_TRUE(written(deletion).empty());
	deletion->drop();
}

TEST_F(AnimatorAttributesTest, FlyCircleReadWithZeroAxisTakesTheVerticalOne)
{
	io::IAttributes* attr = newAttributes();
	attr->addVector3d("Center", core::vector3df(0, 5, 0));
	attr->addFloat("Radius", 2.f);
	// With no speed the angle stays 0, so the position checked below doesn't depend on the frame
	// time.
	attr->addFloat("Speed", 0.f);
	attr->addVector3d("Direction", core::vector3df(0, 0, 0));
	attr->addFloat("RadiusEllipsoid", 0.f);
	scene::ISceneNodeAnimator* anim = Smgr->createSceneNodeAnimator("flyCircle");
	anim->deserializeAttributes(attr);
	EXPECT_EQ(std::vector<std::string>({"Center=0.000000, 5.000000, 0.000000", "Radius=2.000000",
				  "Speed=0.000000", "Direction=0.000000, 1.000000, 0.000000", "RadiusEllipsoid=0.000000"}),
		written(anim));
	scene::ISceneNode* node = Smgr->addEmptySceneNode();
	node->addAnimator(anim);
	anim->drop();
	frame(500);
	// Angle 0 lies on the -X side for a vertical axis, so centre (0, 5, 0) and radius 2 give (0 -
	// 2, 5, 0).
	EXPECT_EQ(core::vector3df(-2, 5, 0), node->getPosition());
	attr->drop();
}

TEST_F(AnimatorAttributesTest, EditorGetsAnEmptyEntryAndLosesItOnReading)
{
	io::SAttributeReadWriteOptions editor;
	editor.Flags = io::ARWF_FOR_EDITOR;

	scene::ISceneNodeAnimator* spline =
		Smgr->createFollowSplineAnimator(0, points({{1, 1, 1}, {2, 2, 2}}), 1.f, 0.5f);
	EXPECT_EQ("Point3=0.000000, 0.000000, 0.000000", written(spline, io::ARWF_FOR_EDITOR).back());
	scene::ISceneNodeAnimator* flipBook = Smgr->createTextureAnimator(Textures, 100, true);
	const std::vector<std::string> forEditor = written(flipBook, io::ARWF_FOR_EDITOR);
	// Six entries are TimePerFrame, Loop, the three textures and the empty fourth. The check also
	// guards back() below.
	ASSERT_EQ(6u, forEditor.size());
	// rfind with position 0 can only match at the start, so this tests the prefix and leaves the
	// value open.
	EXPECT_EQ(0u, forEditor.back().rfind("Texture4=", 0));
	flipBook->drop();

	// Trailing zero points go, at most two of them, and never below two points.
	const core::vector3df a(1, 2, 3), b(4, 5, 6), z(0, 0, 0);
	struct Case
	{
		core::array<core::vector3df> stored;
		s32 flags;
		u32 expectedCount;
	};
	// With the editor flag, {a, b, z, z, z} loses two of its five points and keeps one zero point,
	// while {a, z} is already at the minimum. In {a, z, b} the zero isn't trailing, and without
	// the flag nothing is removed.
	const Case cases[] = {
		{points({a, b, z}), io::ARWF_FOR_EDITOR, 2},
		{points({a, z, z, z}), io::ARWF_FOR_EDITOR, 2},
		{points({a, b, z, z, z}), io::ARWF_FOR_EDITOR, 3},
		{points({a, z}), io::ARWF_FOR_EDITOR, 2},
		{points({a, z, b}), io::ARWF_FOR_EDITOR, 3},
		{points({a, b, z}), 0, 3},
	};
	for (const Case& k : cases)
	{
		io::IAttributes* attr = newAttributes();
		attr->addFloat("Speed", 1.f);
		attr->addFloat("Tightness", 0.5f);
		attr->addBool("Loop", true);
		attr->addBool("PingPong", false);
		for (u32 i = 0; i < k.stored.size(); ++i)
			attr->addVector3d((core::stringc("Point") + core::stringc(i + 1)).c_str(), k.stored[i]);
		io::SAttributeReadWriteOptions options;
		options.Flags = k.flags;
		spline->deserializeAttributes(attr, &options);
		// The 4 stands for Speed, Tightness, Loop and PingPong. Writing without the editor flag
		// adds no extra point, and since one spline serves all cases, the count also shows that
		// each read replaces the earlier points.
		EXPECT_EQ(4 + k.expectedCount, written(spline).size()) << k.stored.size() << " flags " << k.flags;
		attr->drop();
	}
	spline->drop();
}

TEST_F(AnimatorAttributesTest, TextureReadReplacesTheListAndSkipsUnknownTextures)
{
	scene::ISceneNodeAnimator* anim = Smgr->createTextureAnimator(Textures, 100, true);
	// Counted while the animator already holds red, so letting go of it must lower the count by
	// exactly one.
	const s32 redRefs = Textures[0]->getReferenceCount();
	io::IAttributes* attr = newAttributes();
	attr->addInt("TimePerFrame", 50);
	attr->addBool("Loop", true);
	attr->addTexture("Texture1", Textures[2]);
	// The gap sits between two real textures to show that reading carries on after it: green is
	// stored as Texture3 and comes back as Texture2.
	attr->addTexture("Texture2", 0);
	attr->addTexture("Texture3", Textures[1]);
	io::IAttributes* back = throughXml(attr);
	anim->deserializeAttributes(back);
	back->drop();
	attr->drop();
	EXPECT_EQ(redRefs - 1, Textures[0]->getReferenceCount());
	EXPECT_EQ(std::vector<std::string>({"TimePerFrame=50", "Loop=true", "Texture1=blue.png", "Texture2=green.png"}),
		written(anim));
	anim->drop();
}

} // end anonymous namespace
} // end namespace test
} // end namespace qel
