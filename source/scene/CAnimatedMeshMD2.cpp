// The MD2 key-frame mesh: key frames decoded and blended into the interpolation buffer.
#include "scene/CAnimatedMeshMD2.h"
#include "core/qelMath.h"

namespace qel
{
namespace scene
{
namespace
{

// The 162 unit normals of the format, in file axes.
const core::vector3df Normals[] = {
	{-0.525731f, 0.000000f, 0.850651f}, {-0.442863f, 0.238856f, 0.864188f},
	{-0.295242f, 0.000000f, 0.955423f}, {-0.309017f, 0.500000f, 0.809017f},
	{-0.162460f, 0.262866f, 0.951056f}, {0.000000f, 0.000000f, 1.000000f},
	{0.000000f, 0.850651f, 0.525731f}, {-0.147621f, 0.716567f, 0.681718f},
	{0.147621f, 0.716567f, 0.681718f}, {0.000000f, 0.525731f, 0.850651f},
	{0.309017f, 0.500000f, 0.809017f}, {0.525731f, 0.000000f, 0.850651f},
	{0.295242f, 0.000000f, 0.955423f}, {0.442863f, 0.238856f, 0.864188f},
	{0.162460f, 0.262866f, 0.951056f}, {-0.681718f, 0.147621f, 0.716567f},
	{-0.809017f, 0.309017f, 0.500000f}, {-0.587785f, 0.425325f, 0.688191f},
	{-0.850651f, 0.525731f, 0.000000f}, {-0.864188f, 0.442863f, 0.238856f},
	{-0.716567f, 0.681718f, 0.147621f}, {-0.688191f, 0.587785f, 0.425325f},
	{-0.500000f, 0.809017f, 0.309017f}, {-0.238856f, 0.864188f, 0.442863f},
	{-0.425325f, 0.688191f, 0.587785f}, {-0.716567f, 0.681718f, -0.147621f},
	{-0.500000f, 0.809017f, -0.309017f}, {-0.525731f, 0.850651f, 0.000000f},
	{0.000000f, 0.850651f, -0.525731f}, {-0.238856f, 0.864188f, -0.442863f},
	{0.000000f, 0.955423f, -0.295242f}, {-0.262866f, 0.951056f, -0.162460f},
	{0.000000f, 1.000000f, 0.000000f}, {0.000000f, 0.955423f, 0.295242f},
	{-0.262866f, 0.951056f, 0.162460f}, {0.238856f, 0.864188f, 0.442863f},
	{0.262866f, 0.951056f, 0.162460f}, {0.500000f, 0.809017f, 0.309017f},
	{0.238856f, 0.864188f, -0.442863f}, {0.262866f, 0.951056f, -0.162460f},
	{0.500000f, 0.809017f, -0.309017f}, {0.850651f, 0.525731f, 0.000000f},
	{0.716567f, 0.681718f, 0.147621f}, {0.716567f, 0.681718f, -0.147621f},
	{0.525731f, 0.850651f, 0.000000f}, {0.425325f, 0.688191f, 0.587785f},
	{0.864188f, 0.442863f, 0.238856f}, {0.688191f, 0.587785f, 0.425325f},
	{0.809017f, 0.309017f, 0.500000f}, {0.681718f, 0.147621f, 0.716567f},
	{0.587785f, 0.425325f, 0.688191f}, {0.955423f, 0.295242f, 0.000000f},
	{1.000000f, 0.000000f, 0.000000f}, {0.951056f, 0.162460f, 0.262866f},
	{0.850651f, -0.525731f, 0.000000f}, {0.955423f, -0.295242f, 0.000000f},
	{0.864188f, -0.442863f, 0.238856f}, {0.951056f, -0.162460f, 0.262866f},
	{0.809017f, -0.309017f, 0.500000f}, {0.681718f, -0.147621f, 0.716567f},
	{0.850651f, 0.000000f, 0.525731f}, {0.864188f, 0.442863f, -0.238856f},
	{0.809017f, 0.309017f, -0.500000f}, {0.951056f, 0.162460f, -0.262866f},
	{0.525731f, 0.000000f, -0.850651f}, {0.681718f, 0.147621f, -0.716567f},
	{0.681718f, -0.147621f, -0.716567f}, {0.850651f, 0.000000f, -0.525731f},
	{0.809017f, -0.309017f, -0.500000f}, {0.864188f, -0.442863f, -0.238856f},
	{0.951056f, -0.162460f, -0.262866f}, {0.147621f, 0.716567f, -0.681718f},
	{0.309017f, 0.500000f, -0.809017f}, {0.425325f, 0.688191f, -0.587785f},
	{0.442863f, 0.238856f, -0.864188f}, {0.587785f, 0.425325f, -0.688191f},
	{0.688191f, 0.587785f, -0.425325f}, {-0.147621f, 0.716567f, -0.681718f},
	{-0.309017f, 0.500000f, -0.809017f}, {0.000000f, 0.525731f, -0.850651f},
	{-0.525731f, 0.000000f, -0.850651f}, {-0.442863f, 0.238856f, -0.864188f},
	{-0.295242f, 0.000000f, -0.955423f}, {-0.162460f, 0.262866f, -0.951056f},
	{0.000000f, 0.000000f, -1.000000f}, {0.295242f, 0.000000f, -0.955423f},
	{0.162460f, 0.262866f, -0.951056f}, {-0.442863f, -0.238856f, -0.864188f},
	{-0.309017f, -0.500000f, -0.809017f}, {-0.162460f, -0.262866f, -0.951056f},
	{0.000000f, -0.850651f, -0.525731f}, {-0.147621f, -0.716567f, -0.681718f},
	{0.147621f, -0.716567f, -0.681718f}, {0.000000f, -0.525731f, -0.850651f},
	{0.309017f, -0.500000f, -0.809017f}, {0.442863f, -0.238856f, -0.864188f},
	{0.162460f, -0.262866f, -0.951056f}, {0.238856f, -0.864188f, -0.442863f},
	{0.500000f, -0.809017f, -0.309017f}, {0.425325f, -0.688191f, -0.587785f},
	{0.716567f, -0.681718f, -0.147621f}, {0.688191f, -0.587785f, -0.425325f},
	{0.587785f, -0.425325f, -0.688191f}, {0.000000f, -0.955423f, -0.295242f},
	{0.000000f, -1.000000f, 0.000000f}, {0.262866f, -0.951056f, -0.162460f},
	{0.000000f, -0.850651f, 0.525731f}, {0.000000f, -0.955423f, 0.295242f},
	{0.238856f, -0.864188f, 0.442863f}, {0.262866f, -0.951056f, 0.162460f},
	{0.500000f, -0.809017f, 0.309017f}, {0.716567f, -0.681718f, 0.147621f},
	{0.525731f, -0.850651f, 0.000000f}, {-0.238856f, -0.864188f, -0.442863f},
	{-0.500000f, -0.809017f, -0.309017f}, {-0.262866f, -0.951056f, -0.162460f},
	{-0.850651f, -0.525731f, 0.000000f}, {-0.716567f, -0.681718f, -0.147621f},
	{-0.716567f, -0.681718f, 0.147621f}, {-0.525731f, -0.850651f, 0.000000f},
	{-0.500000f, -0.809017f, 0.309017f}, {-0.238856f, -0.864188f, 0.442863f},
	{-0.262866f, -0.951056f, 0.162460f}, {-0.864188f, -0.442863f, 0.238856f},
	{-0.809017f, -0.309017f, 0.500000f}, {-0.688191f, -0.587785f, 0.425325f},
	{-0.681718f, -0.147621f, 0.716567f}, {-0.442863f, -0.238856f, 0.864188f},
	{-0.587785f, -0.425325f, 0.688191f}, {-0.309017f, -0.500000f, 0.809017f},
	{-0.147621f, -0.716567f, 0.681718f}, {-0.425325f, -0.688191f, 0.587785f},
	{-0.162460f, -0.262866f, 0.951056f}, {0.442863f, -0.238856f, 0.864188f},
	{0.162460f, -0.262866f, 0.951056f}, {0.309017f, -0.500000f, 0.809017f},
	{0.147621f, -0.716567f, 0.681718f}, {0.000000f, -0.525731f, 0.850651f},
	{0.425325f, -0.688191f, 0.587785f}, {0.587785f, -0.425325f, 0.688191f},
	{0.688191f, -0.587785f, 0.425325f}, {-0.955423f, 0.295242f, 0.000000f},
	{-0.951056f, 0.162460f, 0.262866f}, {-1.000000f, 0.000000f, 0.000000f},
	{-0.850651f, 0.000000f, 0.525731f}, {-0.955423f, -0.295242f, 0.000000f},
	{-0.951056f, -0.162460f, 0.262866f}, {-0.864188f, 0.442863f, -0.238856f},
	{-0.951056f, 0.162460f, -0.262866f}, {-0.809017f, 0.309017f, -0.500000f},
	{-0.864188f, -0.442863f, -0.238856f}, {-0.951056f, -0.162460f, -0.262866f},
	{-0.809017f, -0.309017f, -0.500000f}, {-0.681718f, 0.147621f, -0.716567f},
	{-0.681718f, -0.147621f, -0.716567f}, {-0.850651f, 0.000000f, -0.525731f},
	{-0.688191f, 0.587785f, -0.425325f}, {-0.587785f, 0.425325f, -0.688191f},
	{-0.425325f, 0.688191f, -0.587785f}, {-0.425325f, -0.688191f, -0.587785f},
	{-0.587785f, -0.425325f, -0.688191f}, {-0.688191f, -0.587785f, -0.425325f},
};
// fileNormal checks its index against NormalCount, not against the array, so a shorter table would
// let it read past the end.
static_assert(sizeof(Normals) / sizeof(Normals[0]) == CAnimatedMeshMD2::NormalCount, "one entry per normal index");

// Key-frame ranges and speeds of the standard animations.
struct SStandardAnimation
{
	s32 Begin;
	s32 End;
	s32 Fps;
};

// Indexed directly by MD2AnimationType, so the order of the rows matters. A row holds the first
// and last key frame, both inclusive, and key frames per second; the last row covers the single
// key frame 198, which setLoop turns into the steps 792 to 795.
const SStandardAnimation StandardAnimations[] = {
	{0, 39, 9}, {40, 45, 10}, {46, 53, 10}, {54, 57, 7}, {58, 61, 7}, {62, 65, 7}, {66, 71, 7},
	{72, 83, 7}, {84, 94, 7}, {95, 111, 10}, {112, 122, 7}, {123, 134, 6}, {135, 153, 10},
	{154, 159, 7}, {160, 168, 10}, {169, 172, 7}, {173, 177, 5}, {178, 183, 7}, {184, 189, 7},
	{190, 197, 7}, {198, 198, 5}};
static_assert(sizeof(StandardAnimations) / sizeof(StandardAnimations[0]) == MD2AnimationCount,
	"one entry per standard animation");

// Key-frame range to frame numbers: four steps per key frame.
void setLoop(s32 begin, s32 end, s32 fps, s32& outBegin, s32& outEnd, s32& outFPS)
{
	// The end gains 3 so that the steps between the last key frame and the wrapped first one
	// belong to the loop. Key frames 40 to 45 at 10 per second become steps 160 to 183 at 40 per
	// second.
	outBegin = begin * 4;
	outEnd = end * 4 + 3;
	outFPS = fps * 4;
}

// Table normal in engine axes (Y up).
core::vector3df engineNormal(u8 index)
{
	// Y and Z change places because the table keeps the file's Z-up axes, while the position bytes
	// are already in engine axes; (0, 0, 1) in the table comes out as (0, 1, 0).
	const core::vector3df& n = CAnimatedMeshMD2::fileNormal(index);
	return core::vector3df(n.X, n.Z, n.Y);
}

} // namespace

// The buffer exists from construction on, so the accessors use it without a null check even when
// there are no key frames. The default speed of 36 counts interpolation steps: 9 key frames per
// second times 4.
CAnimatedMeshMD2::CAnimatedMeshMD2() : InterpolationBuffer(new SMeshBuffer), FrameCount(0), FramesPerSecond(36.f)
{
	setDebugName("CAnimatedMeshMD2 IAnimatedMesh");
}

CAnimatedMeshMD2::~CAnimatedMeshMD2()
{
	InterpolationBuffer->drop();
}

const core::vector3df& CAnimatedMeshMD2::fileNormal(u32 index)
{
	// SMD2Vert keeps the index in a byte, which can hold up to 255 while the table ends at 161; an
	// index outside the table falls back to entry 0.
	return Normals[index < NormalCount ? index : 0];
}

u32 CAnimatedMeshMD2::getFrameCount() const
{
	return FrameCount * 4;
}

// Poses the mesh by overwriting its one interpolation buffer, so the result of an earlier call
// shows the new pose as well; users sharing the mesh must ask for their frame just before they use
// it. The detail level is ignored. FrameTransforms, FrameList and BoxList are indexed in parallel
// and need FrameCount entries each.
IMesh* CAnimatedMeshMD2::getMesh(s32 frame, s32, s32 startFrameLoop, s32 endFrameLoop)
{
	// Without key frames there is nothing to blend, and the code below would take a remainder by
	// zero and index empty arrays.
	if (!FrameCount)
		return this;
	const s32 count = static_cast<s32>(getFrameCount());
	if (frame < 0)
		frame = 0;
	// With 40 steps, 41 becomes 1, but 40 itself passes unchanged and is held to the last key
	// frame by the clamp below.
	if (frame > count)
		frame %= count;
	if (startFrameLoop == -1 && endFrameLoop == -1)
	{
		startFrameLoop = 0;
		endFrameLoop = count;
	}

	// Two key frames and the weight of the second; the step after the loop's end wraps to its start.
	const s32 last = static_cast<s32>(FrameCount) - 1;
	// Steps 0 to 3 belong to key frame 0, steps 4 to 7 to key frame 1 and so on: inside a loop,
	// step 6 gives first 1, second 2 and a weight of 0.5. With equal loop ends the one key frame
	// is shown unblended.
	s32 first = frame / 4;
	s32 second = first;
	f32 w = 1.f;
	if (startFrameLoop != endFrameLoop)
	{
		// In the loop 0 to 159, step 158 gives first 39 and second 40; 159 / 4 is 39, which is
		// less, so second becomes key frame 0 and the two are mixed half and half.
		second = first + 1;
		if (endFrameLoop / 4 < second)
			second = startFrameLoop / 4;
		w = (frame % 4) * 0.25f;
	}
	// The loop ends come from the caller and are not checked against the key frame count, so both
	// indices are held inside the arrays here.
	first = core::clamp(first, 0, last);
	second = core::clamp(second, 0, last);

	const SKeyFrameTransform& t1 = FrameTransforms[first];
	const SKeyFrameTransform& t2 = FrameTransforms[second];
	const core::array<SMD2Vert>& k1 = FrameList[first];
	const core::array<SMD2Vert>& k2 = FrameList[second];
	const f32 inv = 1.f - w;
	// The smallest of the three sizes bounds the loop, so key frames of differing vertex counts
	// cause no access past an end; vertices beyond it keep their earlier values.
	const u32 n = core::min_(InterpolationBuffer->Vertices.size(), core::min_(k1.size(), k2.size()));
	for (u32 i = 0; i < n; ++i)
	{
		video::S3DVertex& v = InterpolationBuffer->Vertices[i];
		// Each key frame has its own scale and translation, so both corners are decoded to real
		// positions first; blending the raw bytes would mix two different scales.
		v.Pos = CAnimatedMeshMD2::decode(k1[i], t1) * inv + CAnimatedMeshMD2::decode(k2[i], t2) * w;
		v.Normal = engineNormal(k1[i].NormalIdx) * inv + engineNormal(k2[i].NormalIdx) * w;
	}

	const core::aabbox3df& b1 = BoxList[first];
	const core::aabbox3df& b2 = BoxList[second];
	// The box is blended with the same weights as the vertices instead of being measured from
	// them; it encloses the pose as long as the two boxes enclose their key frames.
	InterpolationBuffer->setBoundingBox(
		core::aabbox3df(b1.MinEdge * inv + b2.MinEdge * w, b1.MaxEdge * inv + b2.MaxEdge * w));
	// The vertices were rewritten in place; without this mark a driver that keeps its own copy of
	// the buffer could go on drawing the earlier pose.
	InterpolationBuffer->setDirty();
	return this;
}

IMeshBuffer* CAnimatedMeshMD2::getMeshBuffer(u32 nr) const
{
	return nr == 0 ? InterpolationBuffer : 0;
}

IMeshBuffer* CAnimatedMeshMD2::getMeshBuffer(const video::SMaterial& material) const
{
	return InterpolationBuffer->getMaterial() == material ? InterpolationBuffer : 0;
}

void CAnimatedMeshMD2::setMaterialFlag(video::MaterialFlag flag, bool newvalue)
{
	InterpolationBuffer->getMaterial().setFlag(flag, newvalue);
}

void CAnimatedMeshMD2::setHardwareMappingHint(HardwareMapping newMappingHint, BufferSelector buffer)
{
	InterpolationBuffer->setHardwareMappingHint(newMappingHint, buffer);
}

void CAnimatedMeshMD2::setDirty(BufferSelector buffer)
{
	InterpolationBuffer->setDirty(buffer);
}

void CAnimatedMeshMD2::getFrameLoop(MD2AnimationType type, s32& outBegin, s32& outEnd, s32& outFPS) const
{
	// A type out of range leaves the three outputs as they were and reports nothing, so callers
	// need to initialise them.
	if (type < 0 || type >= MD2AnimationCount)
		return;
	const SStandardAnimation& a = StandardAnimations[type];
	setLoop(a.Begin, a.End, a.Fps, outBegin, outEnd, outFPS);
}

bool CAnimatedMeshMD2::getFrameLoop(const c8* name, s32& outBegin, s32& outEnd, s32& outFPS) const
{
	if (!name)
		return false;
	// The search runs in stored order, so of two animations with the same name the first one wins.
	// If none matches, the outputs stay untouched.
	for (const SAnimationData& a : AnimationData)
	{
		if (a.Name == name)
		{
			setLoop(a.Begin, a.End, a.Fps, outBegin, outEnd, outFPS);
			return true;
		}
	}
	return false;
}

const c8* CAnimatedMeshMD2::getAnimationName(s32 index) const
{
	if (index < 0 || static_cast<u32>(index) >= AnimationData.size())
		return 0;
	// The pointer leads into the string held by AnimationData and lasts only as long as that entry
	// is left unchanged.
	return AnimationData[index].Name.c_str();
}

} // end namespace scene
} // end namespace qel
