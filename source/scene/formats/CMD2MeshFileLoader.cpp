// Reader of MD2 key-frame models. Every count and offset of the header is checked against the
// file's size before anything is allocated; indices into the vertex, texture-coordinate and
// normal tables that point outside them read as entry zero of a neutral value instead.
#include "scene/formats/CMD2MeshFileLoader.h"
#include "io/CWindowArchive.h"
#include "io/IReadFile.h"
#include "io/pathFunctions.h"
#include "os/qelLog.h"
#include "scene/CAnimatedMeshMD2.h"
#include <cstring>
#include <vector>

namespace qel
{
namespace scene
{
namespace
{

const u32 HeaderSize = 68;
// scale, translate (six floats) and the 16-byte name before a frame's vertices.
const u32 FrameHeaderSize = 40;
const u32 NameOffset = 24;
const u32 NameSize = 16;
// One buffer with 16-bit indices holds every corner.
const u32 MaxTriangles = MaxVerticesPer16BitBuffer / 3;
// Corners over all key frames (4 bytes each); four times what the format's own limits allow.
const u64 MaxKeyFrameCorners = 1ull << 24;

enum EHeaderField
{
	SkinWidth = 2,
	SkinHeight,
	FrameSize,
	SkinCount,
	VertexCount,
	TexCoordCount,
	TriangleCount,
	GLCommandCount,
	FrameCount,
	SkinsOffset,
	TexCoordsOffset,
	TrianglesOffset,
	FramesOffset
};

s32 field(const u8* header, EHeaderField f)
{
	return static_cast<s32>(io::readLE32(header + 4 * f));
}

f32 floatAt(const u8* p)
{
	const u32 bits = io::readLE32(p);
	f32 v;
	std::memcpy(&v, &bits, sizeof(v));
	return v;
}

// Reads count bytes at offset when they lie inside a file of the given size.
bool readBlock(io::IReadFile* file, u64 fileSize, s64 offset, u64 count, std::vector<u8>& out)
{
	if (offset < 0 || static_cast<u64>(offset) > fileSize || count > fileSize - static_cast<u64>(offset))
		return false;
	out.resize(count);
	return count == 0 || (file->seek(static_cast<long>(offset)) && io::readExact(file, out.data(), static_cast<u32>(count)));
}

// The animation name of a frame: its name up to the first digit or zero byte.
core::stringc animationName(const u8* name)
{
	u32 n = 0;
	while (n < NameSize && name[n] != 0 && (name[n] < '0' || name[n] > '9'))
		++n;
	return core::stringc(reinterpret_cast<const c8*>(name), n);
}

} // namespace

CMD2MeshFileLoader::CMD2MeshFileLoader()
{
	setDebugName("CMD2MeshFileLoader IMeshLoader");
}

bool CMD2MeshFileLoader::isALoadableFileExtension(const io::path& filename) const
{
	return core::hasExtension(filename, "md2");
}

IAnimatedMesh* CMD2MeshFileLoader::createMesh(io::IReadFile* file)
{
	if (!file)
		return 0;
	CAnimatedMeshMD2* mesh = new CAnimatedMeshMD2();
	if (loadFile(file, mesh))
		return mesh;
	mesh->drop();
	return 0;
}

bool CMD2MeshFileLoader::loadFile(io::IReadFile* file, CAnimatedMeshMD2* mesh)
{
	u8 header[HeaderSize];
	if (!file->seek(0) || !io::readExact(file, header, HeaderSize) || std::memcmp(header, "IDP2", 4) != 0 ||
		io::readLE32(header + 4) != 8 || field(header, VertexCount) < 0 || field(header, TexCoordCount) < 0 ||
		field(header, TriangleCount) < 0 || field(header, FrameCount) < 0 || field(header, FrameSize) < 0)
	{
		os::log("MD2 Loader: Wrong file header", file->getFileName(), LOG_WARNING);
		return false;
	}
	const u64 fileSize = file->getSize() > 0 ? static_cast<u64>(file->getSize()) : 0;
	const u64 vertexCount = static_cast<u64>(field(header, VertexCount));
	const u64 texCoordCount = static_cast<u64>(field(header, TexCoordCount));
	const u64 triangleCount = static_cast<u64>(field(header, TriangleCount));
	const u64 frameCount = static_cast<u64>(field(header, FrameCount));
	const u64 frameSize = static_cast<u64>(field(header, FrameSize));
	const u64 cornerCount = triangleCount * 3;

	std::vector<u8> texCoords;
	if (!readBlock(file, fileSize, field(header, TexCoordsOffset), texCoordCount * 4, texCoords))
	{
		os::log("MD2 Loader: Error reading TextureCoords.", file->getFileName(), LOG_ERROR);
		return false;
	}
	std::vector<u8> triangles;
	if (triangleCount > MaxTriangles ||
		!readBlock(file, fileSize, field(header, TrianglesOffset), triangleCount * 12, triangles))
	{
		os::log("MD2 Loader: Error reading triangles.", file->getFileName(), LOG_ERROR);
		return false;
	}
	// Each frame's vertices must lie inside its own frame, and all frames inside the file.
	const s64 framesOffset = field(header, FramesOffset);
	const u64 frameBytes = FrameHeaderSize + vertexCount * 4;
	if (frameCount == 0 || frameSize < frameBytes || framesOffset < 0 ||
		static_cast<u64>(framesOffset) > fileSize || frameCount * frameSize > fileSize - framesOffset ||
		frameCount * cornerCount > MaxKeyFrameCorners)
	{
		os::log("MD2 Loader: Error reading frames.", file->getFileName(), LOG_ERROR);
		return false;
	}

	mesh->FrameCount = static_cast<u32>(frameCount);
	mesh->FrameTransforms.reallocate(mesh->FrameCount);
	mesh->FrameList.reallocate(mesh->FrameCount);
	mesh->BoxList.reallocate(mesh->FrameCount);
	SMeshBuffer* buffer = mesh->InterpolationBuffer;
	buffer->Vertices.reallocate(static_cast<u32>(cornerCount));
	buffer->Indices.reallocate(static_cast<u32>(cornerCount));
	for (u32 i = 0; i < cornerCount; ++i)
	{
		buffer->Vertices.pushBack(video::S3DVertex());
		buffer->Indices.pushBack(static_cast<u16>(i));
	}

	std::vector<u8> frame;
	for (u32 i = 0; i < mesh->FrameCount; ++i)
	{
		if (!readBlock(file, fileSize, framesOffset + static_cast<s64>(i * frameSize), frameBytes, frame))
		{
			os::log("MD2 Loader: Error reading frames.", file->getFileName(), LOG_ERROR);
			return false;
		}
		const core::stringc name = animationName(frame.data() + NameOffset);
		if (!name.empty())
		{
			if (!mesh->AnimationData.empty() && mesh->AnimationData.getLast().Name == name)
				mesh->AnimationData.getLast().End = static_cast<s32>(i);
			else
				mesh->AnimationData.pushBack({name, static_cast<s32>(i), static_cast<s32>(i), 7});
		}

		// The file is Z up: its y and z swap places everywhere.
		CAnimatedMeshMD2::SKeyFrameTransform t;
		t.Scale.set(floatAt(&frame[0]), floatAt(&frame[8]), floatAt(&frame[4]));
		t.Translate.set(floatAt(&frame[12]), floatAt(&frame[20]), floatAt(&frame[16]));
		mesh->FrameTransforms.pushBack(t);

		mesh->FrameList.pushBack(core::array<CAnimatedMeshMD2::SMD2Vert>());
		core::array<CAnimatedMeshMD2::SMD2Vert>& corners = mesh->FrameList.getLast();
		corners.reallocate(static_cast<u32>(cornerCount));
		for (u32 c = 0; c < cornerCount; ++c)
		{
			const u32 v = io::readLE16(&triangles[(c / 3) * 12 + (c % 3) * 2]);
			CAnimatedMeshMD2::SMD2Vert corner = {0, 0, 0, 0};
			if (v < vertexCount)
			{
				const u8* p = &frame[FrameHeaderSize + v * 4];
				corner = {p[0], p[2], p[1], p[3] < CAnimatedMeshMD2::NormalCount ? p[3] : u8(0)};
			}
			corners.pushBack(corner);
		}

		core::aabbox3df box(0, 0, 0, 0, 0, 0);
		for (u32 c = 0; c < corners.size(); ++c)
		{
			const core::vector3df p = CAnimatedMeshMD2::decode(corners[c], t);
			if (c == 0)
				box.reset(p);
			else
				box.addInternalPoint(p);
		}
		mesh->BoxList.pushBack(box);
	}

	// Texel centres; a corner naming no texture coordinate gets (0, 0).
	const s32 skinWidth = field(header, SkinWidth);
	const s32 skinHeight = field(header, SkinHeight);
	const f32 ds = skinWidth > 0 ? 1.f / skinWidth : 1.f;
	const f32 dt = skinHeight > 0 ? 1.f / skinHeight : 1.f;
	for (u32 c = 0; c < cornerCount; ++c)
	{
		video::S3DVertex& v = buffer->Vertices[c];
		const u32 tc = io::readLE16(&triangles[(c / 3) * 12 + 6 + (c % 3) * 2]);
		if (tc < texCoordCount)
		{
			const s16 s = static_cast<s16>(io::readLE16(&texCoords[tc * 4]));
			const s16 tt = static_cast<s16>(io::readLE16(&texCoords[tc * 4 + 2]));
			v.TCoords.set((s + 0.5f) * ds, (tt + 0.5f) * dt);
		}
		v.Color.set(255, 255, 255, 255);
	}

	mesh->getMesh(0);
	return true;
}

} // end namespace scene
} // end namespace qel
