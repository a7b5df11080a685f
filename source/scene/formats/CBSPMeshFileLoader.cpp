// Reader of Quake 3 levels.
#include "scene/formats/CBSPMeshFileLoader.h"
#include "io/IReadFile.h"
#include "io/pathFunctions.h"
#include "scene/ISceneManager.h"
#include <cstring>

namespace qel
{
namespace scene
{

CBSPMeshFileLoader::CBSPMeshFileLoader(io::IFileSystem* fs, ISceneManager* smgr) : FileSystem(fs), SceneManager(smgr)
{
	setDebugName("CBSPMeshFileLoader IMeshLoader");
}

bool CBSPMeshFileLoader::isALoadableFileExtension(const io::path& filename) const
{
	return core::hasExtension(filename, "bsp", "shader", "cfg");
}

IAnimatedMesh* CBSPMeshFileLoader::createMesh(io::IReadFile* file)
{
	if (!file)
		return 0;
	const io::path& name = file->getFileName();
	if (core::hasExtension(name, "cfg"))
	{
		io::path base = name;
		core::stripDirectory(base);
		if (base == "levelparameter.cfg")
		{
			// The file holds the parameter record itself; a shorter file replaces only its start.
			u8 record[sizeof(SQ3LevelParameters)];
			const s32 got = file->seek(0) ? file->read(record, sizeof(record)) : 0;
			if (got > 0)
				std::memcpy(&Parameters, record, static_cast<size_t>(got));
			Parameters.ScriptDirectory[sizeof(Parameters.ScriptDirectory) - 1] = 0;
			return 0;
		}
	}
	CQ3LevelMesh* level = new CQ3LevelMesh(FileSystem, SceneManager ? SceneManager->getVideoDriver() : 0, Parameters);
	bool ok = false;
	if (core::hasExtension(name, "shader"))
		ok = level->readShaderFile(file);
	else if (core::hasExtension(name, "cfg"))
		ok = level->readConfigFile(file);
	else
	{
		// The scripts most levels' textures refer to, read before the level's own.
		if (!Parameters.LoadAllShaders)
			for (const c8* script : {"scripts/common.shader", "scripts/sfx.shader", "scripts/gfx.shader",
					 "scripts/liquid.shader", "scripts/models.shader", "scripts/walls.shader"})
				level->getShader(script, true);
		ok = level->loadFile(file);
	}
	if (ok)
		return level;
	level->drop();
	return 0;
}

} // end namespace scene
} // end namespace qel
