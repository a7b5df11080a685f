// Reader of Half-Life studio models (version 10). Tables are found through offsets in the 244-byte
// header; each is checked against the file before use, as are the offsets inside them. The model
// frame is right-handed with z up: y and z are swapped. The models' triangles face the viewer
// clockwise in that frame (their renderer culls the other side), so after the mirror their
// corners are reversed. Sequences stored in other files (sequence groups past the first) and
// blends past the first are not read; bone controllers and attachments are passed over. Key
// frames over all bones are capped at 262,144, later sequences are dropped.
#include "scene/formats/CHalflifeMDLMeshFileLoader.h"
#include "scene/formats/CByteCursor.h"
#include "scene/formats/meshFileChecks.h"
#include "scene/formats/meshKeys.h"
#include "io/IFileSystem.h"
#include "io/pathFunctions.h"
#include "scene/ISceneManager.h"
#include "scene/ISkinnedMesh.h"
#include "video/IImage.h"
#include "video/IVideoDriver.h"
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace qel
{
namespace scene
{
namespace
{

constexpr u32 HeaderSize = 244, BoneSize = 112, SequenceSize = 176, GroupSize = 104, TextureSize = 80;
constexpr u32 BodyPartSize = 76, ModelSize = 112, MeshSize = 20;
constexpr u32 MaxBones = 128, MaxFrames = 1u << 16, MaxKeys = 1u << 18, MaxTextureSide = 4096, BufferVertexLimit = 65535 - 2;
constexpr u32 MaskedTexture = 0x40;
const c8* const Format = "Half-Life MDL";

struct SBone
{
	core::stringc Name;
	s32 Parent;
	f32 Value[6];
	f32 Scale[6];
};

//! A cursor at an offset of the file with room for count records of size bytes, or a failed one.
SByteCursor table(const std::vector<u8>& d, s64 offset, s64 count, u32 size)
{
	SByteCursor c(d.data(), d.data() + d.size());
	if (offset < 0 || count < 0 || static_cast<u64>(offset) > d.size()
		|| static_cast<u64>(count) * size > d.size() - static_cast<u64>(offset))
	{
		c.Failed = true;
		c.P = c.End;
		return c;
	}
	c.P += offset;
	return c;
}

//! Rotation about z by c, then y by b, then x by a (angles in radians): the model's Euler order.
core::matrix4 eulerMatrix(f32 a, f32 b, f32 c)
{
	const f32 sa = std::sin(a), ca = std::cos(a), sb = std::sin(b), cb = std::cos(b), sc = std::sin(c), cc = std::cos(c);
	core::matrix4 m;
	// Column-major m[col * 4 + row] of Rz(c) * Ry(b) * Rx(a).
	m[0] = cc * cb;
	m[1] = sc * cb;
	m[2] = -sb;
	m[4] = cc * sb * sa - sc * ca;
	m[5] = sc * sb * sa + cc * ca;
	m[6] = cb * sa;
	m[8] = cc * sb * ca + sc * sa;
	m[9] = sc * sb * ca - cc * sa;
	m[10] = cb * ca;
	return m;
}

//! Swaps y and z of a matrix (the mirror is its own inverse).
core::matrix4 swapYZ(const core::matrix4& m)
{
	core::matrix4 s;
	s[5] = s[10] = 0;
	s[6] = s[9] = 1;
	return s * m * s;
}

class CLoad
{
public:
	CLoad(ISceneManager* smgr, ISkinnedMesh* mesh, io::IReadFile* file, const std::vector<u8>& data)
		: SceneManager(smgr), Mesh(mesh), File(file), D(data)
	{
	}

	bool run()
	{
		SByteCursor h(D.data(), D.data() + D.size());
		if (!h.has(HeaderSize) || std::memcmp(h.P, "IDST", 4))
			return fail("not a studio model (no IDST header)");
		h.skip(4);
		if (h.s32v() != 10)
			return fail("only version 10 studio models are read");
		SByteCursor ints(D.data() + 140, D.data() + HeaderSize);
		for (s32& v : Header)
			v = ints.s32v();
		if (!readBones() || !readTextures() || !readGeometry() || !readSequences())
			return fail("tables or offsets outside the file");
		Finite.report(Format, File->getFileName());
		return true;
	}

private:
	// Header fields from offset 140, in order.
	enum
	{
		NumBones, BoneIndex, NumControllers, ControllerIndex, NumHitboxes, HitboxIndex, NumSeq, SeqIndex,
		NumSeqGroups, SeqGroupIndex, NumTextures, TextureIndex, TextureDataIndex, NumSkinRef, NumSkinFamilies,
		SkinIndex, NumBodyParts, BodyPartIndex, HeaderInts = 26
	};

	bool fail(const c8* why)
	{
		logMeshFileFault(File, Format, why);
		return false;
	}

	bool readBones()
	{
		if (Header[NumBones] < 0 || Header[NumBones] > static_cast<s32>(MaxBones))
			return false;
		SByteCursor c = table(D, Header[BoneIndex], Header[NumBones], BoneSize);
		if (!c.ok())
			return false;
		Bones.resize(static_cast<size_t>(Header[NumBones]));
		for (u32 b = 0; b < Bones.size(); ++b)
		{
			SBone& bone = Bones[b];
			bone.Name = c.text(32);
			bone.Parent = c.s32v();
			c.skip(4 + 24); // flags, controllers
			for (f32& v : bone.Value)
				Finite.fix(v = c.f32v());
			for (f32& v : bone.Scale)
				Finite.fix(v = c.f32v());
			// Parents come first, which also rules out loops.
			if (bone.Parent >= static_cast<s32>(b))
				return false;
		}
		for (u32 b = 0; b < Bones.size(); ++b)
		{
			ISkinnedMesh::SJoint* parent = Bones[b].Parent >= 0 ? Mesh->getAllJoints()[Bones[b].Parent] : 0;
			ISkinnedMesh::SJoint* joint = Mesh->addJoint(parent);
			joint->Name = Bones[b].Name;
			const f32* v = Bones[b].Value;
			joint->LocalMatrix = localMatrix(v);
			Global.push_back(parent ? Global[Bones[b].Parent] * joint->LocalMatrix : joint->LocalMatrix);
		}
		return true;
	}

	static core::matrix4 localMatrix(const f32* v)
	{
		core::matrix4 m = eulerMatrix(v[3], v[4], v[5]);
		m.setTranslation(core::vector3df(v[0], v[1], v[2]));
		return swapYZ(m);
	}

	bool readTextures()
	{
		// Models keep their skins in "<name>T.mdl" when they have none of their own.
		const std::vector<u8>* source = &D;
		std::vector<u8> other;
		s32 count = Header[NumTextures], index = Header[TextureIndex];
		if (count == 0)
		{
			const io::path name = core::stripExtension(File->getFileName()) + "T.mdl";
			io::IFileSystem* fs = SceneManager->getFileSystem();
			io::IReadFile* f = fs && fs->fileExists(name) ? fs->openReadFile(name) : 0;
			if (f)
			{
				if (readWholeMeshFile(f, other, Format) && other.size() >= HeaderSize && !std::memcmp(other.data(), "IDST", 4))
				{
					SByteCursor ints(other.data() + 180, other.data() + 188);
					count = ints.s32v();
					index = ints.s32v();
					source = &other;
				}
				f->drop();
			}
		}
		if (count == 0)
			return true;
		SByteCursor c = table(*source, index, count, TextureSize);
		if (!c.ok())
			return source != &D; // a broken texture file only loses the textures
		video::IVideoDriver* driver = SceneManager->getVideoDriver();
		for (s32 t = 0; t < count; ++t)
		{
			const core::stringc name = c.text(64);
			const s32 flags = c.s32v(), width = c.s32v(), height = c.s32v(), offset = c.s32v();
			STexture tex;
			tex.Width = width > 0 ? width : 1;
			tex.Height = height > 0 ? height : 1;
			Textures.push_back(tex);
			if (width <= 0 || height <= 0 || width > static_cast<s32>(MaxTextureSide) || height > static_cast<s32>(MaxTextureSide) || !driver)
				continue;
			SByteCursor px = table(*source, offset, static_cast<s64>(width) * height + 768, 1);
			if (!px.ok())
				continue;
			const u8* pixels = px.P;
			const u8* palette = px.P + static_cast<size_t>(width) * height;
			video::IImage* image = driver->createImage(video::A8R8G8B8, core::dimension2du(width, height));
			if (!image)
				continue;
			for (s32 y = 0; y < height; ++y)
				for (s32 x = 0; x < width; ++x)
				{
					const u8 i = pixels[y * width + x];
					const u32 alpha = (flags & MaskedTexture) && i == 255 ? 0 : 255;
					image->setPixel(x, y, video::SColor(alpha, palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2]));
				}
			Textures.back().Texture = driver->addTextureFromImage(File->getFileName() + "#" + io::path(name.c_str()), image);
			Textures.back().Masked = (flags & MaskedTexture) != 0;
			image->drop();
		}
		// The first skin family maps each mesh's skin reference to a texture; the table lives in
		// the file that holds the textures.
		SByteCursor ints(source->data() + 192, source->data() + 204);
		const s32 refs = ints.s32v(), families = ints.s32v(), at = ints.s32v();
		SByteCursor s = table(*source, at, refs, 2);
		for (s32 i = 0; families > 0 && s.ok() && i < refs; ++i)
			Skins.push_back(s.u16v());
		return true;
	}

	bool readGeometry()
	{
		SByteCursor parts = table(D, Header[BodyPartIndex], Header[NumBodyParts], BodyPartSize);
		if (!parts.ok())
			return false;
		for (s32 p = 0; p < Header[NumBodyParts]; ++p)
		{
			parts.skip(64);
			const s32 models = parts.s32v();
			parts.skip(4);
			const s32 modelIndex = parts.s32v();
			if (models <= 0)
				continue;
			// The first model of a body part is the one shown by default.
			SByteCursor m = table(D, modelIndex, 1, ModelSize);
			if (!m.ok() || !readModel(m))
				return false;
		}
		return true;
	}

	bool readModel(SByteCursor m)
	{
		m.skip(64 + 4 + 4);
		const s32 numMesh = m.s32v(), meshIndex = m.s32v();
		const s32 numVerts = m.s32v(), vertInfo = m.s32v(), vertIndex = m.s32v();
		const s32 numNorms = m.s32v(), normInfo = m.s32v(), normIndex = m.s32v();
		SByteCursor vi = table(D, vertInfo, numVerts, 1), vp = table(D, vertIndex, numVerts, 12);
		SByteCursor ni = table(D, normInfo, numNorms, 1), np = table(D, normIndex, numNorms, 12);
		SByteCursor meshes = table(D, meshIndex, numMesh, MeshSize);
		if (!vi.ok() || !vp.ok() || !ni.ok() || !np.ok() || !meshes.ok())
			return false;
		// Vertices and normals in the rest pose: bone space moved by the bone.
		std::vector<core::vector3df> pos(static_cast<size_t>(numVerts)), nrm(static_cast<size_t>(numNorms));
		std::vector<u8> bone(static_cast<size_t>(numVerts));
		for (s32 i = 0; i < numVerts; ++i)
		{
			bone[i] = vi.u8v();
			core::vector3df v = vp.vec();
			Finite.fix(v);
			v.set(v.X, v.Z, v.Y);
			if (bone[i] < Global.size())
				Global[bone[i]].transformVect(v);
			pos[i] = v;
		}
		for (s32 i = 0; i < numNorms; ++i)
		{
			const u8 b = ni.u8v();
			core::vector3df n = np.vec();
			Finite.fix(n);
			n.set(n.X, n.Z, n.Y);
			if (b < Global.size())
				Global[b].rotateVect(n);
			nrm[i] = n.normalize();
		}
		for (s32 k = 0; k < numMesh; ++k)
		{
			const s32 numTris = meshes.s32v(), triIndex = meshes.s32v(), skinRef = meshes.s32v();
			meshes.skip(8);
			SByteCursor cmd = table(D, triIndex, 0, 1);
			if (!cmd.ok() || numTris < 0)
				return false;
			const s32 texture = skinRef >= 0 && static_cast<size_t>(skinRef) < Skins.size() ? Skins[skinRef] : skinRef;
			readCommands(cmd, pos, nrm, bone, texture);
		}
		return true;
	}

	void readCommands(SByteCursor c, const std::vector<core::vector3df>& pos, const std::vector<core::vector3df>& nrm,
		const std::vector<u8>& bone, s32 texture)
	{
		const bool known = texture >= 0 && static_cast<size_t>(texture) < Textures.size();
		const f32 w = known ? static_cast<f32>(Textures[texture].Width) : 1.f;
		const f32 h = known ? static_cast<f32>(Textures[texture].Height) : 1.f;
		SSkinMeshBuffer* buffer = 0;
		while (c.has(2))
		{
			s32 count = c.s16v();
			if (!count)
				break;
			const bool fan = count < 0;
			count = std::abs(count);
			if (!c.has(static_cast<u64>(count) * 8))
				break;
			if (!buffer || buffer->Vertices_Standard.size() + count > BufferVertexLimit)
			{
				buffer = Mesh->addMeshBuffer();
				if (known)
				{
					buffer->Material.setTexture(0, Textures[texture].Texture);
					if (Textures[texture].Masked)
						buffer->Material.Type = video::MaterialType::TransparentAlphaChannelRef;
				}
			}
			const u32 buffers = Mesh->getMeshBuffers().size() - 1;
			std::vector<u16> corner;
			for (s32 i = 0; i < count; ++i)
			{
				const u16 v = c.u16v(), n = c.u16v();
				const s16 s = c.s16v(), t = c.s16v();
				const bool ok = v < pos.size();
				video::S3DVertex out(ok ? pos[v] : core::vector3df(), n < nrm.size() ? nrm[n] : core::vector3df(0, 1, 0),
					video::SColor(255, 255, 255, 255), core::vector2df(s / w, t / h));
				corner.push_back(static_cast<u16>(buffer->Vertices_Standard.size()));
				if (ok && v < bone.size() && bone[v] < Bones.size())
				{
					ISkinnedMesh::SWeight* weight = Mesh->addWeight(Mesh->getAllJoints()[bone[v]]);
					weight->buffer_id = static_cast<u16>(buffers);
					weight->vertex_id = corner.back();
					weight->strength = 1.f;
				}
				buffer->Vertices_Standard.pushBack(out);
			}
			for (s32 i = 2; i < count; ++i)
			{
				u16 a, b, d;
				if (fan)
					a = corner[0], b = corner[i - 1], d = corner[i];
				else if (i % 2)
					a = corner[i - 1], b = corner[i - 2], d = corner[i];
				else
					a = corner[i - 2], b = corner[i - 1], d = corner[i];
				buffer->Indices.pushBack(d);
				buffer->Indices.pushBack(b);
				buffer->Indices.pushBack(a);
			}
		}
	}

	//! One channel of one bone over frames 0..count-1 from its run-length coded values: runs of
	//! "valid" stored values covering "total" frames, the last value held; walked once.
	void channel(const SBone& b, u32 j, const u8* anim, u32 count, std::vector<f32>& out) const
	{
		out.assign(count, b.Value[j]);
		u16 offset;
		std::memcpy(&offset, anim + j * 2, 2);
		if (!offset)
			return;
		const u8* p = anim + offset;
		const u8* end = D.data() + D.size();
		u32 frame = 0;
		while (frame < count && p + 2 <= end)
		{
			const u8 valid = p[0], total = p[1];
			if (!total || p + 2 * (valid + 1) > end)
				return;
			for (u32 k = 0; k < total && frame < count; ++k, ++frame)
			{
				s16 v;
				std::memcpy(&v, p + 2 * (k < valid ? k + 1 : valid), 2);
				out[frame] = b.Value[j] + v * b.Scale[j];
			}
			p += 2 * (valid + 1);
		}
	}

	bool readSequences()
	{
		if (Bones.empty() || Header[NumSeq] <= 0)
			return true;
		SByteCursor groups = table(D, Header[SeqGroupIndex], Header[NumSeqGroups], GroupSize);
		s64 groupData = 0;
		if (groups.ok() && Header[NumSeqGroups] > 0)
		{
			groups.skip(100);
			groupData = groups.s32v();
		}
		SByteCursor seq = table(D, Header[SeqIndex], Header[NumSeq], SequenceSize);
		if (!seq.ok())
			return false;
		u32 first = 0;
		f32 fps = 0;
		for (s32 s = 0; s < Header[NumSeq]; ++s)
		{
			// Frame rate at 32, frame count at 56, first blend's animation at 124, group at 156.
			SByteCursor q = seq.window(SequenceSize);
			q.skip(32);
			const f32 rate = q.f32v();
			q.skip(20);
			const s32 frames = q.s32v();
			q.skip(124 - 60);
			const s32 animIndex = q.s32v();
			q.skip(156 - 128);
			const s32 group = q.s32v();
			if (frames <= 0 || group != 0 || first + static_cast<u32>(frames) > MaxFrames)
				continue;
			SByteCursor anim = table(D, groupData + animIndex, static_cast<s64>(Bones.size()), 12);
			if (!anim.ok())
				continue;
			if (!fps && std::isfinite(rate) && rate > 0)
				fps = rate;
			if (static_cast<u64>(first + frames) * Bones.size() > MaxKeys)
				break;
			std::vector<f32> values[6];
			for (u32 b = 0; b < Bones.size(); ++b)
			{
				for (u32 j = 0; j < 6; ++j)
					channel(Bones[b], j, anim.P + b * 12, static_cast<u32>(frames), values[j]);
				ISkinnedMesh::SJoint* joint = Mesh->getAllJoints()[b];
				for (s32 f = 0; f < frames; ++f)
				{
					f32 v[6];
					for (u32 j = 0; j < 6; ++j)
						Finite.fix(v[j] = values[j][f]);
					const core::matrix4 m = localMatrix(v);
					ISkinnedMesh::SPositionKey pk;
					pk.frame = static_cast<f32>(first + f);
					pk.position = m.getTranslation();
					appendKey(joint->PositionKeys, pk);
					ISkinnedMesh::SRotationKey rk;
					rk.frame = pk.frame;
					rk.rotation = core::quaternion(m.getTransposed());
					rk.rotation.normalize();
					appendKey(joint->RotationKeys, rk);
				}
			}
			first += static_cast<u32>(frames);
		}
		Mesh->setAnimationSpeed(fps > 0 ? fps : 30.f);
		return true;
	}

	struct STexture
	{
		video::ITexture* Texture = 0;
		s32 Width = 1, Height = 1;
		bool Masked = false;
	};

	ISceneManager* SceneManager;
	ISkinnedMesh* Mesh;
	io::IReadFile* File;
	const std::vector<u8>& D;
	s32 Header[HeaderInts];
	SFiniteCoordinates Finite;
	std::vector<SBone> Bones;
	std::vector<core::matrix4> Global;
	std::vector<STexture> Textures;
	std::vector<u16> Skins;
};

} // namespace

CHalflifeMDLMeshFileLoader::CHalflifeMDLMeshFileLoader(ISceneManager* smgr) : SceneManager(smgr) {}

bool CHalflifeMDLMeshFileLoader::isALoadableFileExtension(const io::path& filename) const
{
	return core::hasExtension(filename, "mdl");
}

IAnimatedMesh* CHalflifeMDLMeshFileLoader::createMesh(io::IReadFile* file)
{
	std::vector<u8> data;
	if (!file || !SceneManager || isEmptyMeshFile(file, Format) || !readWholeMeshFile(file, data, Format))
		return 0;
	ISkinnedMesh* mesh = SceneManager->createSkinnedMesh();
	if (!mesh)
		return 0;
	CLoad load(SceneManager, mesh, file, data);
	if (!load.run())
	{
		mesh->drop();
		return 0;
	}
	mesh->finalize();
	return mesh;
}

} // end namespace scene
} // end namespace qel
