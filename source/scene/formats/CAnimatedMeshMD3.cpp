// The MD3 key-frame mesh and its reading. Every count and offset of the file is checked against
// its size before anything is allocated, and a surface whose triangles name vertices it does not
// have (or more than 16-bit indices reach) refuses the whole file.
#include "scene/formats/CAnimatedMeshMD3.h"
#include "os/qelLog.h"
#include "scene/CMeshBuffer.h"
#include "scene/IQ3Shader.h"
#include "scene/formats/binaryFileRead.h"
#include "scene/formats/meshFileChecks.h"
#include "video/IVideoDriver.h"
#include <cmath>

namespace qel
{
namespace scene
{
namespace
{

// Loads an MD3 model and plays it by blending between key frames. loadModelFile keeps the key
// frames of all surfaces packed in MD3 and builds one display buffer per surface in Mesh, in the
// same order. getMesh then picks two key frames and a fraction, and overwrites the vertices of
// those buffers and the tags in TagListIPol. Callers thus share one mesh and one tag list, whose
// content lasts until a call with another frame or loop range.
const u32 HeaderSize = 108;
const u32 TagSize = 112;
const u32 SurfaceHeaderSize = 108;
const u32 ShaderSize = 68;
// Key frames of one model; the format's own tools stop at 1024.
const s32 MaxFrames = 1 << 16;
// Vertices of all frames of all surfaces; far above what real models hold.
const u64 MaxStoredVertices = 1ull << 24;

core::stringc fixedName(const u8* p, u32 size)
{
	// A name that fills its field has no terminator, so the field size bounds the scan as well.
	u32 n = 0;
	while (n < size && p[n])
		++n;
	return core::stringc(reinterpret_cast<const c8*>(p), n);
}

// A packed normal: two angles in 1/255 of a full turn.
core::vector3df unpackNormal(const u8* n)
{
	// The first angle leans away from +Z, the second turns around Z; bytes 0, 0 give (0, 0, 1).
	const f32 a = n[0] * 2.f * 3.1415927f / 255.f;
	const f32 b = n[1] * 2.f * 3.1415927f / 255.f;
	return core::vector3df(std::sin(a) * std::cos(b), std::sin(a) * std::sin(b), std::cos(a));
}

} // namespace

CAnimatedMeshMD3::CAnimatedMeshMD3()
	: MD3(new SMD3Mesh()), IPolShift(0), LoopMode(0), CacheFrame(-1), CacheStart(-1), CacheEnd(-1), Mesh(new SMesh()),
	  FramesPerSecond(25.f)
{
	setDebugName("CAnimatedMeshMD3");
	setInterpolationShift(0, 0);
}

CAnimatedMeshMD3::~CAnimatedMeshMD3()
{
	MD3->drop();
	Mesh->drop();
}

u32 CAnimatedMeshMD3::getFrameCount() const
{
	// With 10 key frames and a shift of 2 there are 40 frames, four for each key frame.
	return static_cast<u32>(MD3->MD3Header.numFrames) << IPolShift;
}

void CAnimatedMeshMD3::setInterpolationShift(u32 shift, u32 loopMode)
{
	// More than 16 steps between key frames gains nothing and would overflow the frame numbers.
	IPolShift = shift > 16 ? 16 : shift;
	LoopMode = loopMode;
}

SMD3QuaternionTagList* CAnimatedMeshMD3::getTagList(s32 frame, s32 detailLevel, s32 startFrameLoop, s32 endFrameLoop)
{
	if (!MD3)
		return 0;
	// Called for its side effect: it fills TagListIPol for this frame, or leaves it when the frame
	// is cached.
	getMesh(frame, detailLevel, startFrameLoop, endFrameLoop);
	return &TagListIPol;
}

// Returns the object's own mesh without taking a reference for the caller. The detail level is
// ignored.
IMesh* CAnimatedMeshMD3::getMesh(s32 frame, s32, s32 startFrameLoop, s32 endFrameLoop)
{
	if (!MD3)
		return 0;
	if (frame == CacheFrame && startFrameLoop == CacheStart && endFrameLoop == CacheEnd)
		return Mesh;
	const s32 frameCount = MD3->MD3Header.numFrames;
	if (frameCount <= 0)
		return Mesh;

	const s32 shift = static_cast<s32>(IPolShift);
	const s32 m = 1 << shift;
	s32 start = startFrameLoop >> shift;
	if (start < 0)
		start = 0;
	// A negative loop end selects the last key frame. Loop bounds arrive in interpolated frames,
	// so with a shift of 2 an end of 39 means key frame 9.
	s32 end = endFrameLoop < 0 ? frameCount - 1 : endFrameLoop >> shift;
	// Loop ends beyond the file's frames mean its last frame.
	if (end > frameCount - 1)
		end = frameCount - 1;
	if (start > end)
		start = end;
	// Half a key-frame step earlier, so that a frame shows its key frame in the middle of its time.
	const s64 f = static_cast<s64>(frame) - m / 2;
	// With a shift of 2, frame 6 gives f = 4 and t = 0, exactly key frame 1; frame 5 gives f = 3,
	// three quarters of the way from key frame 0 to 1. The 64-bit f keeps the subtraction from
	// overflowing.
	const f32 t = static_cast<f32>(f & (m - 1)) / static_cast<f32>(m);
	s32 a;
	s32 b;
	if (LoopMode)
	{
		const s64 k = f >> shift;
		// A position outside the range counts as the stretch from the last key frame back to the
		// first. With a shift of 2 and a loop from 0, frame 0 gives f = -2, so it lies halfway
		// between end and start.
		a = (k < start || k > end) ? end : static_cast<s32>(k);
		b = end < a + 1 ? start : a + 1;
	}
	else
	{
		const s64 k = f >> shift;
		// Without looping the position is held inside the range; past the end both key frames are
		// the last one, so the pose stands still.
		a = static_cast<s32>(k < start ? start : (k > end ? end : k));
		b = a + 1 < end ? a + 1 : end;
	}

	for (u32 i = 0; i < MD3->Buffer.size(); ++i)
	{
		const SMD3MeshBuffer* src = MD3->Buffer[i];
		// Index and cast rely on buildDisplayBuffer having added one light-map buffer per surface,
		// in this order.
		SMeshBufferLightMap* dst = static_cast<SMeshBufferLightMap*>(Mesh->getMeshBuffer(i));
		const u32 n = static_cast<u32>(src->MeshHeader.numVertices);
		if (n == 0)
			continue;
		// Vertices lie frame after frame: with 100 per frame, key frame 3 begins at 300. Surfaces
		// without vertices were skipped above, because they have no first element to point at.
		const SMD3Vertex* va = &src->Vertices[0] + static_cast<u64>(a) * n;
		const SMD3Vertex* vb = &src->Vertices[0] + static_cast<u64>(b) * n;
		for (u32 j = 0; j < n; ++j)
		{
			video::S3DVertex2TCoords& v = dst->Vertices[j];
			const SMD3Vertex& p = va[j];
			const SMD3Vertex& q = vb[j];
			// The file is Z up: y and z swap places.
			v.Pos.X = (p.position[0] + (q.position[0] - p.position[0]) * t) * 0.015625f;
			// The factor is 1/64, so a stored 640 becomes 10 units.
			v.Pos.Y = (p.position[2] + (q.position[2] - p.position[2]) * t) * 0.015625f;
			v.Pos.Z = (p.position[1] + (q.position[1] - p.position[1]) * t) * 0.015625f;
			const core::vector3df na = unpackNormal(p.normal);
			const core::vector3df nb = unpackNormal(q.normal);
			v.Normal.X = na.X + (nb.X - na.X) * t;
			v.Normal.Y = na.Z + (nb.Z - na.Z) * t;
			v.Normal.Z = na.Y + (nb.Y - na.Y) * t;
		}
		dst->recalculateBoundingBox();
		// Only vertices are marked as changed; the indices stay as they were built.
		dst->setDirty(BufferVertex);
	}
	Mesh->recalculateBoundingBox();

	const u32 tagCount = static_cast<u32>(MD3->MD3Header.numTags);
	for (u32 k = 0; k < tagCount && k < TagListIPol.size(); ++k)
	{
		// Tags also lie frame after frame: with 3 tags, tag 1 of key frame 2 is entry 7. Names are
		// not touched here, as they were copied at load.
		const SMD3QuaternionTag& ta = MD3->TagList[static_cast<u32>(a) * tagCount + k];
		const SMD3QuaternionTag& tb = MD3->TagList[static_cast<u32>(b) * tagCount + k];
		SMD3QuaternionTag& out = TagListIPol[k];
		out.rotation.slerp(ta.rotation, tb.rotation, t, 0.05f);
		out.position = ta.position + (tb.position - ta.position) * t;
	}

	// The arguments are stored as passed, before any clamping, because the test at the top
	// compares them that way.
	CacheFrame = frame;
	CacheStart = startFrameLoop;
	CacheEnd = endFrameLoop;
	return Mesh;
}

// Sets up what stays the same in all frames: texture coordinates, colour, indices and material.
// Positions and normals are left to getMesh.
void CAnimatedMeshMD3::buildDisplayBuffer(const SMD3MeshBuffer* source, io::IFileSystem* fs, video::IVideoDriver* driver)
{
	SMeshBufferLightMap* buffer = new SMeshBufferLightMap();
	const u32 n = static_cast<u32>(source->MeshHeader.numVertices);
	buffer->Vertices.reallocate(n);
	for (u32 j = 0; j < n; ++j)
	{
		video::S3DVertex2TCoords v;
		v.Color = video::SColor(0xFFFFFFFF);
		v.TCoords.set(source->Tex[j].u, source->Tex[j].v);
		v.TCoords2.set(0.f, 0.f);
		buffer->Vertices.pushBack(v);
	}
	buffer->Indices.reallocate(source->Indices.size());
	// Loading has checked each index against at most 65536 vertices, so the values fit 16 bits.
	for (u32 j = 0; j < source->Indices.size(); ++j)
		buffer->Indices.pushBack(static_cast<u16>(source->Indices[j]));
	buffer->Material.Type = video::MaterialType::Solid;
	buffer->Material.Lighting = false;
	core::array<video::ITexture*> textures;
	quake3::loadTextureList(textures, source->Shader, 0, fs, driver);
	buffer->Material.setTexture(0, textures.empty() ? 0 : textures[0]);
	Mesh->addMeshBuffer(buffer);
	// The mesh holds its own reference, so the creating one ends here.
	buffer->drop();
}

bool CAnimatedMeshMD3::loadModelFile(u32, io::IReadFile* file, io::IFileSystem* fs, video::IVideoDriver* driver)
{
	if (!file)
		return false;
	const u64 fileSize = readableSize(file);
	u8 header[HeaderSize];
	if (!file->seek(0) || !io::readExact(file, header, HeaderSize) || std::memcmp(header, "IDP3", 4) != 0)
	{
		os::log("MD3 Loader: invalid header", file->getFileName(), LOG_INFORMATION);
		return false;
	}
	SMD3Header& h = MD3->MD3Header;
	std::memcpy(h.headerID, header, 4);
	h.Version = readLES32(header + 4);
	std::memcpy(h.fileName, header + 8, 68);
	h.fileName[67] = 0;
	h.numFrames = readLES32(header + 76);
	h.numTags = readLES32(header + 80);
	h.numMeshes = readLES32(header + 84);
	h.numMaxSkins = readLES32(header + 88);
	h.frameStart = readLES32(header + 92);
	h.tagStart = readLES32(header + 96);
	h.tagEnd = readLES32(header + 100);
	h.fileSize = readLES32(header + 104);
	MD3->Name = file->getFileName();

	// A surface needs at least its header, so the file size caps their number and with it the loop
	// below.
	if (h.numFrames <= 0 || h.numFrames > MaxFrames || h.numTags < 0 || h.numMeshes < 0 || h.numMeshes > static_cast<s32>(fileSize / SurfaceHeaderSize))
	{
		logMeshFileFault(file, "MD3", "bad frame, tag or surface count");
		return false;
	}
	const u64 frames = static_cast<u64>(h.numFrames);
	const u64 tagRecords = frames * static_cast<u64>(h.numTags);
	std::vector<u8> block;
	// The count is compared by division before it is multiplied into a byte size, so an absurd
	// count stops here.
	if (tagRecords > fileSize / TagSize || !readFileRange(file, fileSize, h.tagStart, tagRecords * TagSize, block))
	{
		logMeshFileFault(file, "MD3", "tags outside the file");
		return false;
	}
	MD3->TagList.set_used(static_cast<u32>(tagRecords));
	for (u32 i = 0; i < tagRecords; ++i)
	{
		const u8* p = &block[static_cast<size_t>(i) * TagSize];
		SMD3QuaternionTag& tag = MD3->TagList[i];
		tag.Name = fixedName(p, 64);
		// Y and Z swap as for the vertices, but these floats are used without the 1/64 factor.
		tag.position.set(readLEFloat(p + 64), readLEFloat(p + 72), readLEFloat(p + 68));
		// The rotation's matrix is Z up as well; this keeps the part that turns about the engine's axes.
		tag.rotation.set(readLEFloat(p + 76 + 7 * 4), 0.f, -readLEFloat(p + 76 + 6 * 4), 1.f + readLEFloat(p + 76 + 8 * 4));
		tag.rotation.normalize();
	}

	u64 storedVertices = 0;
	s64 surfacePos = h.tagEnd;
	for (s32 s = 0; s < h.numMeshes; ++s)
	{
		std::vector<u8> sh;
		if (!readFileRange(file, fileSize, surfacePos, SurfaceHeaderSize, sh))
		{
			logMeshFileFault(file, "MD3", "surface outside the file");
			return false;
		}
		SMD3MeshBuffer* buf = new SMD3MeshBuffer();
		// The list takes the surface before its checks, so the early returns below do not release
		// it themselves.
		MD3->Buffer.pushBack(buf);
		SMD3MeshHeader& mh = buf->MeshHeader;
		std::memcpy(mh.meshID, &sh[0], 4);
		std::memcpy(mh.meshName, &sh[4], 64);
		mh.meshName[63] = 0;
		// Kept for reference; the sizes below use the frame count of the file header.
		mh.numFrames = readLES32(&sh[72]);
		mh.numShader = readLES32(&sh[76]);
		mh.numVertices = readLES32(&sh[80]);
		mh.numTriangles = readLES32(&sh[84]);
		mh.offset_triangles = readLES32(&sh[88]);
		mh.offset_shaders = readLES32(&sh[92]);
		mh.offset_st = readLES32(&sh[96]);
		mh.vertexStart = readLES32(&sh[100]);
		mh.offset_end = readLES32(&sh[104]);
		if (mh.numShader < 0 || mh.numVertices < 0 || mh.numTriangles < 0 || mh.numVertices > 65536 ||
			static_cast<u64>(mh.numShader) > fileSize / ShaderSize || static_cast<u64>(mh.numTriangles) > fileSize / 12)
		{
			logMeshFileFault(file, "MD3", "bad surface counts");
			return false;
		}
		const u64 vertexCount = static_cast<u64>(mh.numVertices);
		// The running total catches what the check per surface cannot: surfaces may point at the
		// same bytes, each fitting the file while their sum grows without bound.
		storedVertices += vertexCount * frames;
		if (vertexCount * frames > fileSize / 8 || storedVertices > MaxStoredVertices)
		{
			logMeshFileFault(file, "MD3", "vertices outside the file");
			return false;
		}

		std::vector<u8> data;
		if (!readFileRange(file, fileSize, surfacePos + mh.offset_shaders, static_cast<u64>(mh.numShader) * ShaderSize, data))
		{
			logMeshFileFault(file, "MD3", "shaders outside the file");
			return false;
		}
		// Each pass overwrites Shader, so the last name wins. It loses its extension and gets
		// forward slashes: models\box\side.tga becomes models/box/side.
		for (s32 k = 0; k < mh.numShader; ++k)
		{
			core::stringc name = fixedName(&data[static_cast<size_t>(k) * ShaderSize], 64);
			const s32 dot = name.findLast('.');
			if (dot >= 0)
				name = name.subString(0, dot);
			name.replace('\\', '/');
			buf->Shader = name;
		}

		if (!readFileRange(file, fileSize, surfacePos + mh.offset_st, vertexCount * 8, data))
		{
			logMeshFileFault(file, "MD3", "texture coordinates outside the file");
			return false;
		}
		buf->Tex.reallocate(static_cast<u32>(vertexCount));
		for (u32 j = 0; j < vertexCount; ++j)
			buf->Tex.pushBack({readLEFloat(&data[j * 8]), readLEFloat(&data[j * 8 + 4])});

		if (!readFileRange(file, fileSize, surfacePos + mh.vertexStart, vertexCount * frames * 8, data))
		{
			logMeshFileFault(file, "MD3", "vertices outside the file");
			return false;
		}
		buf->Vertices.reallocate(static_cast<u32>(vertexCount * frames));
		for (u64 j = 0; j < vertexCount * frames; ++j)
		{
			const u8* p = &data[j * 8];
			SMD3Vertex v;
			v.position[0] = static_cast<s16>(io::readLE16(p));
			v.position[1] = static_cast<s16>(io::readLE16(p + 2));
			v.position[2] = static_cast<s16>(io::readLE16(p + 4));
			v.normal[0] = p[6];
			v.normal[1] = p[7];
			buf->Vertices.pushBack(v);
		}

		const u64 indexCount = static_cast<u64>(mh.numTriangles) * 3;
		if (!readFileRange(file, fileSize, surfacePos + mh.offset_triangles, indexCount * 4, data))
		{
			logMeshFileFault(file, "MD3", "triangles outside the file");
			return false;
		}
		buf->Indices.reallocate(static_cast<u32>(indexCount));
		for (u32 j = 0; j < indexCount; ++j)
		{
			const s32 index = readLES32(&data[j * 4]);
			// Indices count within a single frame, so one check covers all key frames.
			if (index < 0 || static_cast<u64>(index) >= vertexCount)
			{
				logMeshFileFault(file, "MD3", "triangle names a vertex the surface does not have");
				return false;
			}
			buf->Indices.pushBack(index);
		}
		// The offset counts from the start of this surface: one at 1000 with an end offset of 500
		// puts the next at 1500.
		surfacePos += mh.offset_end;
	}

	// Runs after all surfaces have passed, so a refused file loads no textures and adds nothing to
	// Mesh.
	for (u32 i = 0; i < MD3->Buffer.size(); ++i)
		buildDisplayBuffer(MD3->Buffer[i], fs, driver);
	Mesh->recalculateBoundingBox();

	// The first key frame's tags give the list its size and names; getMesh updates their positions
	// and rotations.
	for (s32 k = 0; k < h.numTags; ++k)
		TagListIPol.push_back(MD3->TagList[static_cast<u32>(k)]);
	return true;
}

} // end namespace scene
} // end namespace qel
