// The scene manager: construction, meshes, node creation, searching, culling, the frame's render
// passes, the deletion queue, animator creation, factories and the root's attributes.
#include "scene/CSceneManager.h"
#include "gui/ICursorControl.h"
#include "gui/IGUIEnvironment.h"
#include "io/CAttributes.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "io/IXMLWriter.h"
#include "os/qelClock.h"
#include "os/qelLog.h"
#include "scene/CAnimatedMeshSceneNode.h"
#include "scene/CBillboardSceneNode.h"
#include "scene/CCameraSceneNode.h"
#include "scene/CCubeSceneNode.h"
#include "scene/CDefaultSceneNodeAnimatorFactory.h"
#include "scene/CDefaultSceneNodeFactory.h"
#include "scene/CDummyTransformationSceneNode.h"
#include "scene/CEmptySceneNode.h"
#include "scene/CGeometryCreator.h"
#include "scene/CLightSceneNode.h"
#include "scene/CMeshCache.h"
#include "scene/CMeshSceneNode.h"
#include "scene/CMetaTriangleSelector.h"
#include "scene/COctreeSceneNode.h"
#include "scene/COctreeTriangleSelector.h"
#include "scene/CParticleSystemSceneNode.h"
#include "scene/CQuake3ShaderSceneNode.h"
#include "scene/CSceneCollisionManager.h"
#include "scene/CSceneLoaderQel.h"
#include "scene/CSceneWriter.h"
#include "scene/CSceneNodeAnimatorCameraFPS.h"
#include "scene/CSceneNodeAnimatorCameraMaya.h"
#include "scene/CSceneNodeAnimatorCollisionResponse.h"
#include "scene/CSceneNodeAnimatorDelete.h"
#include "scene/CSceneNodeAnimatorFlyCircle.h"
#include "scene/CSceneNodeAnimatorFlyStraight.h"
#include "scene/CSceneNodeAnimatorFollowSpline.h"
#include "scene/CSceneNodeAnimatorRotation.h"
#include "scene/CSceneNodeAnimatorTexture.h"
#include "scene/CSkinnedMesh.h"
#include "scene/CSkyBoxSceneNode.h"
#include "scene/CSkyDomeSceneNode.h"
#include "scene/CSphereSceneNode.h"
#include "scene/CTerrainSceneNode.h"
#include "scene/CTerrainTriangleSelector.h"
#include "scene/CTextSceneNode.h"
#include "scene/CVolumeLightSceneNode.h"
#include "scene/CWaterSurfaceSceneNode.h"
#include "scene/ILightManager.h"
#include "scene/IMeshLoader.h"
#include "scene/formats/C3DSMeshFileLoader.h"
#include "scene/formats/CB3DMeshFileLoader.h"
#include "scene/formats/CBSPMeshFileLoader.h"
#include "scene/formats/CCSMMeshFileLoader.h"
#include "scene/formats/CColladaMeshFileLoader.h"
#include "scene/formats/CColladaMeshWriter.h"
#include "scene/formats/CDMFMeshFileLoader.h"
#include "scene/formats/CHalflifeMDLMeshFileLoader.h"
#include "scene/formats/CLMTSMeshFileLoader.h"
#include "scene/formats/CLWOMeshFileLoader.h"
#include "scene/formats/CMD2MeshFileLoader.h"
#include "scene/formats/CMD3MeshFileLoader.h"
#include "scene/formats/CMS3DMeshFileLoader.h"
#include "scene/formats/CMY3DMeshFileLoader.h"
#include "scene/formats/COCTMeshFileLoader.h"
#include "scene/formats/COgreMeshFileLoader.h"
#include "scene/formats/COBJMeshFileLoader.h"
#include "scene/formats/COBJMeshWriter.h"
#include "scene/formats/CPLYMeshFileLoader.h"
#include "scene/formats/CPLYMeshWriter.h"
#include "scene/formats/CQelMeshFileLoader.h"
#include "scene/formats/CQelMeshWriter.h"
#include "scene/formats/CSMFMeshFileLoader.h"
#include "scene/formats/CSTLMeshFileLoader.h"
#include "scene/formats/CSTLMeshWriter.h"
#include "scene/formats/CXMeshFileLoader.h"
#include "scene/ISceneNodeAnimatorFactory.h"
#include "scene/ISceneNodeFactory.h"
#include "scene/ISceneLoader.h"
#include "scene/SAnimatedMesh.h"
#include "scene/sceneDrawing.h"
#include "video/IVideoDriver.h"
#include <cmath>

namespace qel
{
namespace scene
{

// ---------------------------------------------------------------------------------------------
// Construction and destruction

CSceneManager::CSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs, gui::ICursorControl* cursorControl,
	IMeshCache* cache, gui::IGUIEnvironment* gui)
	: ISceneNode(0, 0), Driver(driver), FileSystem(fs), GUIEnvironment(gui), CursorControl(cursorControl),
	  GeometryCreator(new CGeometryCreator()), MeshCache(cache), Parameters(io::createAttributes(driver)),
	  ActiveCamera(0), ShadowColor(150, 0, 0, 0), AmbientLight(0, 0, 0, 0), CurrentRenderPass(PassNone),
	  LightManager(0)
{
	// The base was constructed with a null manager because this object is the manager itself. The
	// pointer has to be set before the readers and factories below are handed this.
	SceneManager = this;
	setDebugName("CSceneManager ISceneManager");

	// Driver, file system, cursor control and GUI may each be null, so later uses test them. One
	// reference is taken per service given, and the destructor gives the same ones back.
	if (Driver)
		Driver->grab();
	if (FileSystem)
		FileSystem->grab();
	if (CursorControl)
		CursorControl->grab();
	if (GUIEnvironment)
		GUIEnvironment->grab();
	// A cache passed in is shared and gets one more reference, while a new one already carries its
	// creation reference. Either way the manager holds exactly one, which the destructor drops,
	// and MeshCache is non-null from here on.
	if (MeshCache)
		MeshCache->grab();
	else
		MeshCache = new CMeshCache();

	Parameters->setAttribute("DEBUG_Normal_Length", 1.f);
	Parameters->setAttribute("DEBUG_Normal_Color", video::SColor(255, 34, 221, 221));

	// Mesh readers register themselves beside their formats; the factories come last.
	MeshLoaderList.pushBack(new CSTLMeshFileLoader());
	// The list takes over the creation reference, so there is no grab here, and the destructor
	// drops it. Order matters: loadMesh walks the list from the back, so when two readers accept
	// the same extension, the one further down is tried first.
	MeshLoaderList.pushBack(new CPLYMeshFileLoader(this));
	MeshLoaderList.pushBack(new CSMFMeshFileLoader(this));
	MeshLoaderList.pushBack(new COCTMeshFileLoader(this));
	MeshLoaderList.pushBack(new CCSMMeshFileLoader(this));
	MeshLoaderList.pushBack(new CLMTSMeshFileLoader(this));
	MeshLoaderList.pushBack(new CMY3DMeshFileLoader(this));
	MeshLoaderList.pushBack(new CDMFMeshFileLoader(this));
	MeshLoaderList.pushBack(new COgreMeshFileLoader(this));
	MeshLoaderList.pushBack(new CHalflifeMDLMeshFileLoader(this));
	MeshLoaderList.pushBack(new CMD3MeshFileLoader(this));
	MeshLoaderList.pushBack(new CLWOMeshFileLoader(this));
	MeshLoaderList.pushBack(new CMD2MeshFileLoader());
	MeshLoaderList.pushBack(new CQelMeshFileLoader(this, FileSystem));
	MeshLoaderList.pushBack(new CBSPMeshFileLoader(FileSystem, this));
	MeshLoaderList.pushBack(new CColladaMeshFileLoader(this, FileSystem));
	MeshLoaderList.pushBack(new C3DSMeshFileLoader(this, FileSystem));
	MeshLoaderList.pushBack(new CXMeshFileLoader(this, FileSystem));
	MeshLoaderList.pushBack(new CMS3DMeshFileLoader(this));
	MeshLoaderList.pushBack(new COBJMeshFileLoader(this, FileSystem));
	MeshLoaderList.pushBack(new CB3DMeshFileLoader(this));
	// Registering takes a reference of its own, so the creation reference is dropped right after.
	// Being the first one registered puts this factory at index 0, which
	// getDefaultSceneNodeFactory relies on.
	ISceneNodeFactory* factory = new CDefaultSceneNodeFactory(this);
	registerSceneNodeFactory(factory);
	factory->drop();

	// The same rule holds here: index 0 is what getDefaultSceneNodeAnimatorFactory returns.
	ISceneNodeAnimatorFactory* animatorFactory = new CDefaultSceneNodeAnimatorFactory(this, CursorControl);
	registerSceneNodeAnimatorFactory(animatorFactory);
	animatorFactory->drop();

	// This reader accepts whatever file it is given, and loadScene goes through the list from the
	// back. At index 0 it is therefore the last resort after readers added from outside.
	SceneLoaderList.pushBack(new CSceneLoaderQel(this, FileSystem));
}

CSceneManager::~CSceneManager()
{
	// Queued nodes carry a reference taken by addToDeletionQueue. Without this pass those
	// references would not be given back, and the nodes would outlive the manager.
	processDeletionQueue();
	if (Driver)
		Driver->removeAllHardwareBuffers();

	if (FileSystem)
		FileSystem->drop();
	if (CursorControl)
		CursorControl->drop();
	GeometryCreator->drop();
	if (GUIEnvironment)
		GUIEnvironment->drop();
	for (IMeshLoader* loader : MeshLoaderList)
		loader->drop();
	for (ISceneLoader* loader : SceneLoaderList)
		loader->drop();
	// Dropped and set to null here, because removeAll below ends in setActiveCamera(0) and would
	// otherwise drop the same reference a second time.
	if (ActiveCamera)
		ActiveCamera->drop();
	ActiveCamera = 0;
	// This gives up one reference only. A cache shared through createNewSceneManager lives on with
	// the other manager.
	MeshCache->drop();
	for (ISceneNodeFactory* f : SceneNodeFactoryList)
		f->drop();
	for (ISceneNodeAnimatorFactory* f : SceneNodeAnimatorFactoryList)
		f->drop();
	if (LightManager)
		LightManager->drop();

	// Nodes may still ask the manager for the driver while they go.
	removeAll();
	Parameters->drop();
	// The driver goes last, since removeAll above still sets a material on it.
	if (Driver)
		Driver->drop();
	Driver = 0;
}

// ---------------------------------------------------------------------------------------------
// Meshes

IAnimatedMesh* CSceneManager::getMesh(const io::path& filename)
{
	// The result is borrowed: the cache holds the mesh, and the caller must grab it to keep it
	// beyond the cache entry.
	IAnimatedMesh* msh = MeshCache->getMeshByName(filename);
	if (msh)
		return msh;

	// Without a file system, meshes already cached are still found; other names fail as if the
	// file did not exist.
	io::IReadFile* file = FileSystem ? FileSystem->openReadFile(filename) : 0;
	if (!file)
	{
		os::log("Could not load mesh, because file could not be opened: ", filename, LOG_ERROR);
		return 0;
	}
	// Cached under the name asked for, so that the same name finds it without opening again.
	msh = loadMesh(file, filename);
	file->drop();
	return msh;
}

// The file stays the caller's: it is neither grabbed nor dropped here. The cache key is the name
// the file reports, so a second file with the same name returns the mesh loaded first, without its
// content being read.
IAnimatedMesh* CSceneManager::getMesh(io::IReadFile* file)
{
	if (!file)
		return 0;
	IAnimatedMesh* msh = MeshCache->getMeshByName(file->getFileName());
	return msh ? msh : loadMesh(file, file->getFileName());
}

// Tries the readers whose extension test accepts the name until one produces a mesh, then stores
// it under that name. Both getMesh overloads end here after a cache miss. A failure leaves nothing
// in the cache, so the next request tries again.
IAnimatedMesh* CSceneManager::loadMesh(io::IReadFile* file, const io::path& name)
{
	IAnimatedMesh* msh = 0;
	// Loaders registered later take precedence over earlier ones.
	for (s32 i = (s32)MeshLoaderList.size() - 1; i >= 0; --i)
	{
		// The extension only selects candidates. Several readers may accept the same one, and a
		// reader that returns null simply passes the file on to the next.
		if (!MeshLoaderList[i]->isALoadableFileExtension(name))
			continue;
		// A reader that failed has left the position somewhere inside the file, and the caller may
		// have read from it as well. Each attempt must begin at the first byte.
		file->seek(0);
		msh = MeshLoaderList[i]->createMesh(file);
		if (msh)
		{
			// The cache takes its own reference, which keeps the mesh alive after the creation
			// reference is dropped. The pointer returned is borrowed from the cache.
			MeshCache->addMesh(name, msh);
			msh->drop();
			break;
		}
	}

	if (msh)
		os::log("Loaded mesh", name, LOG_INFORMATION);
	else
		os::log("Could not load mesh, file format seems to be unsupported", name, LOG_ERROR);
	return msh;
}

// Appending gives the new reader precedence over the built-in ones for extensions that both
// accept. The caller keeps its own reference and may drop it after this call.
void CSceneManager::addExternalMeshLoader(IMeshLoader* externalLoader)
{
	if (!externalLoader)
		return;
	externalLoader->grab();
	MeshLoaderList.pushBack(externalLoader);
}

// Indices follow the order of registration, so the built-in readers come first. An index past the
// end gives null, which lets a caller count up until it stops.
IMeshLoader* CSceneManager::getMeshLoader(u32 index) const
{
	return index < MeshLoaderList.size() ? MeshLoaderList[index] : 0;
}

IMeshManipulator* CSceneManager::getMeshManipulator()
{
	return Driver ? Driver->getMeshManipulator() : 0;
}

// Wraps a freshly built mesh as an animated mesh and caches it. It takes over the caller's
// reference to mesh, which is why the add...Mesh methods can pass a new mesh straight in. A null
// mesh gives null and leaves the name free for another try.
IAnimatedMesh* CSceneManager::cacheBuiltMesh(const io::path& name, IMesh* mesh)
{
	if (!mesh)
		return 0;
	SAnimatedMesh* animatedMesh = new SAnimatedMesh();
	animatedMesh->addMesh(mesh);
	mesh->drop();
	// The box is derived from the meshes added, so it has to be computed after addMesh and before
	// anyone gets the result from the cache.
	animatedMesh->recalculateBoundingBox();
	MeshCache->addMesh(name, animatedMesh);
	// The cache's reference keeps the object alive for the return below.
	animatedMesh->drop();
	return animatedMesh;
}

IAnimatedMesh* CSceneManager::addHillPlaneMesh(const io::path& name, const core::dimension2d<f32>& tileSize,
	const core::dimension2d<u32>& tileCount, video::SMaterial* material, f32 hillHeight,
	const core::dimension2d<f32>& countHills, const core::dimension2d<f32>& textureRepeatCount)
{
	// A known name wins over the other arguments. Asking for "hill" with 10 x 10 tiles and later
	// with 50 x 50 returns the 10 x 10 mesh both times; a different shape needs a different name.
	// The other add...Mesh methods follow the same rule.
	if (MeshCache->isMeshLoaded(name))
		return MeshCache->getMeshByName(name);
	return cacheBuiltMesh(name,
		GeometryCreator->createHillPlaneMesh(tileSize, tileCount, material, hillHeight, countHills, textureRepeatCount));
}

IAnimatedMesh* CSceneManager::addTerrainMesh(const io::path& name, video::IImage* texture, video::IImage* heightmap,
	const core::dimension2d<f32>& stretchSize, f32 maxHeight, const core::dimension2d<u32>& defaultVertexBlockSize)
{
	if (MeshCache->isMeshLoaded(name))
		return MeshCache->getMeshByName(name);
	const bool debugBorders = false;
	return cacheBuiltMesh(name, GeometryCreator->createTerrainMesh(texture, heightmap, stretchSize, maxHeight, Driver,
		defaultVertexBlockSize, debugBorders));
}

IAnimatedMesh* CSceneManager::addArrowMesh(const io::path& name, video::SColor vtxColorCylinder,
	video::SColor vtxColorCone, u32 tesselationCylinder, u32 tesselationCone, f32 height, f32 cylinderHeight,
	f32 widthCylinder, f32 widthCone)
{
	if (MeshCache->isMeshLoaded(name))
		return MeshCache->getMeshByName(name);
	// The creator takes the colours last, while this method takes them right after the name. Keep
	// the order in mind when changing either list.
	return cacheBuiltMesh(name, GeometryCreator->createArrowMesh(tesselationCylinder, tesselationCone, height,
		cylinderHeight, widthCylinder, widthCone, vtxColorCylinder, vtxColorCone));
}

IAnimatedMesh* CSceneManager::addSphereMesh(const io::path& name, f32 radius, u32 polyCountX, u32 polyCountY)
{
	if (MeshCache->isMeshLoaded(name))
		return MeshCache->getMeshByName(name);
	return cacheBuiltMesh(name, GeometryCreator->createSphereMesh(radius, polyCountX, polyCountY));
}

IAnimatedMesh* CSceneManager::addVolumeLightMesh(const io::path& name, u32 subdivideU, u32 subdivideV,
	video::SColor footColor, video::SColor tailColor)
{
	if (MeshCache->isMeshLoaded(name))
		return MeshCache->getMeshByName(name);
	// The last two arguments are fixed here; callers can vary the subdivisions and the colours.
	return cacheBuiltMesh(name, GeometryCreator->createVolumeLightMesh(subdivideU, subdivideV, footColor, tailColor,
		8.f, core::vector3df(1.f, 1.2f, 1.f)));
}

// ---------------------------------------------------------------------------------------------
// Node creation

IMeshSceneNode* CSceneManager::addCubeSceneNode(f32 size, ISceneNode* parent, s32 id,
	const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale)
{
	// A null parent means the root of the scene, which is this manager. The other node-creating
	// methods treat a null parent the same way.
	if (!parent)
		parent = this;
	IMeshSceneNode* node = new CCubeSceneNode(size, parent, this, id, position, rotation, scale);
	// The constructor has attached the node to its parent, which holds a reference. Dropping the
	// creation reference leaves the scene as owner, so the returned pointer is borrowed and the
	// caller must not drop it. The methods below use the same pattern.
	node->drop();
	return node;
}

IMeshSceneNode* CSceneManager::addSphereSceneNode(f32 radius, s32 polyCount, ISceneNode* parent, s32 id,
	const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale)
{
	if (!parent)
		parent = this;
	// A negative count becomes 0. A plain cast would turn -1 into 4294967295 subdivisions.
	const u32 count = polyCount > 0 ? (u32)polyCount : 0;
	IMeshSceneNode* node = new CSphereSceneNode(radius, count, count, parent, this, id, position, rotation, scale);
	node->drop();
	return node;
}

IMeshSceneNode* CSceneManager::addMeshSceneNode(IMesh* mesh, ISceneNode* parent, s32 id,
	const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale,
	bool alsoAddIfMeshPointerZero)
{
	// Without a mesh the default is to create nothing and return null. The flag allows an empty
	// node whose mesh is set later.
	if (!alsoAddIfMeshPointerZero && !mesh)
		return 0;
	if (!parent)
		parent = this;
	IMeshSceneNode* node = new CMeshSceneNode(mesh, parent, this, id, position, rotation, scale);
	node->drop();
	return node;
}

// --- animated and skinned meshes ---

IAnimatedMeshSceneNode* CSceneManager::addAnimatedMeshSceneNode(IAnimatedMesh* mesh, ISceneNode* parent, s32 id,
	const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale,
	bool alsoAddIfMeshPointerZero)
{
	if (!alsoAddIfMeshPointerZero && !mesh)
		return 0;
	if (!parent)
		parent = this;
	IAnimatedMeshSceneNode* node = new CAnimatedMeshSceneNode(mesh, parent, this, id, position, rotation, scale);
	node->drop();
	return node;
}

ISkinnedMesh* CSceneManager::createSkinnedMesh()
{
	// Unlike the cached meshes above, this one belongs to the caller, who has to drop it. It is
	// not entered in the cache.
	return new CSkinnedMesh();
}

// --- end of animated and skinned meshes ---

// --- octree nodes ---

IMeshSceneNode* CSceneManager::addOctreeSceneNode(IAnimatedMesh* mesh, ISceneNode* parent, s32 id,
	s32 minimalPolysPerNode, bool alsoAddIfMeshPointerZero)
{
	// A mesh with zero frames counts as missing, so getMesh is not asked for a frame that does not
	// exist.
	const bool hasFrame = mesh && mesh->getFrameCount();
	if (!alsoAddIfMeshPointerZero && !hasFrame)
		return 0;
	// The argument has type IMesh*, which selects the overload below rather than this one again.
	// Frame 0 is used, so an animated mesh stands still in an octree node.
	return addOctreeSceneNode(hasFrame ? mesh->getMesh(0, 255, -1, -1) : (IMesh*)0, parent, id, minimalPolysPerNode,
		alsoAddIfMeshPointerZero);
}

IMeshSceneNode* CSceneManager::addOctreeSceneNode(IMesh* mesh, ISceneNode* parent, s32 id, s32 minimalPolysPerNode,
	bool alsoAddIfMeshPointerZero)
{
	if (!alsoAddIfMeshPointerZero && !mesh)
		return 0;
	if (!parent)
		parent = this;
	COctreeSceneNode* node = new COctreeSceneNode(parent, this, id, minimalPolysPerNode);
	// The mesh is handed over after construction and may be null here when
	// alsoAddIfMeshPointerZero is set.
	node->setMesh(mesh);
	node->drop();
	return node;
}

// --- end of octree nodes ---

ICameraSceneNode* CSceneManager::addCameraSceneNode(ISceneNode* parent, const core::vector3df& position,
	const core::vector3df& lookat, s32 id, bool makeActive)
{
	if (!parent)
		parent = this;
	ICameraSceneNode* node = new CCameraSceneNode(parent, this, id, position, lookat);
	// The manager takes a reference of its own to the active camera. Removing the camera from the
	// scene therefore does not invalidate ActiveCamera; it stays until another camera or null is
	// set.
	if (makeActive)
		setActiveCamera(node);
	node->drop();
	return node;
}

ICameraSceneNode* CSceneManager::addCameraSceneNodeMaya(ISceneNode* parent, f32 rotateSpeed, f32 zoomSpeed,
	f32 translationSpeed, s32 id, f32 distance, bool makeActive)
{
	// The parent is passed on unchecked because the called method replaces null by the root. The
	// camera starts at the origin, looking along positive z.
	ICameraSceneNode* node =
		addCameraSceneNode(parent, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), id, makeActive);
	ISceneNodeAnimator* anim =
		new CSceneNodeAnimatorCameraMaya(CursorControl, rotateSpeed, zoomSpeed, translationSpeed, distance);
	// The node keeps its own reference to the animator, so the creation reference can go.
	node->addAnimator(anim);
	anim->drop();
	return node;
}

ICameraSceneNode* CSceneManager::addCameraSceneNodeFPS(ISceneNode* parent, f32 rotateSpeed, f32 moveSpeed, s32 id,
	SKeyMap* keyMapArray, s32 keyMapSize, bool noVerticalMovement, f32 jumpSpeed, bool invertMouse, bool makeActive)
{
	ICameraSceneNode* node =
		addCameraSceneNode(parent, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), id, makeActive);
	// A negative key map size is passed as 0 entries rather than as a huge unsigned count.
	ISceneNodeAnimator* anim = new CSceneNodeAnimatorCameraFPS(CursorControl, rotateSpeed, moveSpeed, jumpSpeed,
		keyMapArray, keyMapSize > 0 ? (u32)keyMapSize : 0, noVerticalMovement, invertMouse);
	// Mouse look turns the rotation, which must carry the target along.
	node->bindTargetAndRotation(true);
	node->addAnimator(anim);
	anim->drop();
	return node;
}

ILightSceneNode* CSceneManager::addLightSceneNode(ISceneNode* parent, const core::vector3df& position,
	video::SColorf color, f32 range, s32 id)
{
	if (!parent)
		parent = this;
	ILightSceneNode* node = new CLightSceneNode(parent, this, id, position, color, range);
	node->drop();
	return node;
}

IBillboardSceneNode* CSceneManager::addBillboardSceneNode(ISceneNode* parent, const core::dimension2d<f32>& size,
	const core::vector3df& position, s32 id, video::SColor colorTop, video::SColor colorBottom)
{
	if (!parent)
		parent = this;
	IBillboardSceneNode* node = new CBillboardSceneNode(parent, this, id, position, size, colorTop, colorBottom);
	node->drop();
	return node;
}

ISceneNode* CSceneManager::addEmptySceneNode(ISceneNode* parent, s32 id)
{
	if (!parent)
		parent = this;
	ISceneNode* node = new CEmptySceneNode(parent, this, id);
	node->drop();
	return node;
}

IDummyTransformationSceneNode* CSceneManager::addDummyTransformationSceneNode(ISceneNode* parent, s32 id)
{
	if (!parent)
		parent = this;
	IDummyTransformationSceneNode* node = new CDummyTransformationSceneNode(parent, this, id);
	node->drop();
	return node;
}

// ---------------------------------------------------------------------------------------------
// Sky, water and volume-light nodes

ISceneNode* CSceneManager::addSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left,
	video::ITexture* right, video::ITexture* front, video::ITexture* back, ISceneNode* parent, s32 id)
{
	if (!parent)
		parent = this;
	ISceneNode* node = new CSkyBoxSceneNode(top, bottom, left, right, front, back, parent, this, id);
	node->drop();
	return node;
}

ISceneNode* CSceneManager::addSkyDomeSceneNode(video::ITexture* texture, u32 horiRes, u32 vertRes,
	f32 texturePercentage, f32 spherePercentage, f32 radius, ISceneNode* parent, s32 id)
{
	if (!parent)
		parent = this;
	ISceneNode* node = new CSkyDomeSceneNode(texture, horiRes, vertRes, texturePercentage, spherePercentage, radius,
		parent, this, id);
	node->drop();
	return node;
}

ISceneNode* CSceneManager::addWaterSurfaceSceneNode(IMesh* mesh, f32 waveHeight, f32 waveSpeed, f32 waveLength,
	ISceneNode* parent, s32 id, const core::vector3df& position, const core::vector3df& rotation,
	const core::vector3df& scale)
{
	if (!parent)
		parent = this;
	ISceneNode* node = new CWaterSurfaceSceneNode(waveHeight, waveSpeed, waveLength, mesh, parent, this, id,
		position, rotation, scale);
	node->drop();
	return node;
}

IVolumeLightSceneNode* CSceneManager::addVolumeLightSceneNode(ISceneNode* parent, s32 id, const u32 subdivU,
	const u32 subdivV, const video::SColor foot, const video::SColor tail, const core::vector3df& position,
	const core::vector3df& rotation, const core::vector3df& scale)
{
	if (!parent)
		parent = this;
	IVolumeLightSceneNode* node =
		new CVolumeLightSceneNode(parent, this, id, subdivU, subdivV, foot, tail, position, rotation, scale);
	node->drop();
	return node;
}

// ---------------------------------------------------------------------------------------------
// Particle systems

IParticleSystemSceneNode* CSceneManager::addParticleSystemSceneNode(bool withDefaultEmitter, ISceneNode* parent,
	s32 id, const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale)
{
	if (!parent)
		parent = this;
	IParticleSystemSceneNode* node =
		new CParticleSystemSceneNode(withDefaultEmitter, parent, this, id, position, rotation, scale);
	node->drop();
	return node;
}

// --- terrain and Quake 3 shader nodes ---

ITerrainSceneNode* CSceneManager::addTerrainSceneNode(const io::path& heightMapFileName, ISceneNode* parent, s32 id,
	const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale,
	video::SColor vertexColor, s32 maxLOD, s32 patchSize, s32 smoothFactor, bool addAlsoIfHeightmapEmpty)
{
	// A null file goes on to the overload below if addAlsoIfHeightmapEmpty is set. The node is
	// then created without heights, to be filled later.
	io::IReadFile* file = FileSystem ? FileSystem->openReadFile(heightMapFileName) : 0;
	if (!file && !addAlsoIfHeightmapEmpty)
	{
		os::log("Could not load terrain, because file could not be opened.", heightMapFileName, LOG_ERROR);
		return 0;
	}
	ITerrainSceneNode* terrain = addTerrainSceneNode(file, parent, id, position, rotation, scale, vertexColor, maxLOD,
		patchSize, smoothFactor, addAlsoIfHeightmapEmpty);
	// The file was opened here, so it is released here, whether or not the terrain was created.
	if (file)
		file->drop();
	return terrain;
}

ITerrainSceneNode* CSceneManager::addTerrainSceneNode(io::IReadFile* heightMapFile, ISceneNode* parent, s32 id,
	const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale,
	video::SColor vertexColor, s32 maxLOD, s32 patchSize, s32 smoothFactor, bool addAlsoIfHeightmapEmpty)
{
	// Tested again because callers can reach this overload directly with a file of their own.
	if (!heightMapFile && !addAlsoIfHeightmapEmpty)
	{
		os::log("Could not load terrain, because file could not be opened.", LOG_ERROR);
		return 0;
	}
	// Only the five patch sizes split a grid evenly into power-of-two levels.
	switch (patchSize)
	{
	case TerrainPatch9:
	case TerrainPatch17:
	case TerrainPatch33:
	case TerrainPatch65:
	case TerrainPatch129:
		break;
	default:
		// Other values are replaced without a message: a patchSize of 20 or 0 becomes
		// TerrainPatch17. This also keeps the cast to ETerrainPatchSize below within the
		// enumeration.
		patchSize = TerrainPatch17;
	}
	if (!parent)
		parent = this;
	CTerrainSceneNode* node = new CTerrainSceneNode(parent, this, FileSystem, id, maxLOD,
		(ETerrainPatchSize)patchSize, position, rotation, scale);
	// The load stands first in the condition so that it runs in every case. With the operands
	// swapped, a set addAlsoIfHeightmapEmpty would short-circuit the test and the heights would
	// not be read.
	if (!node->loadHeightMap(heightMapFile, vertexColor, smoothFactor) && !addAlsoIfHeightmapEmpty)
	{
		// Two references have to go: remove() detaches the node from its parent, which held one,
		// and drop() gives back the one from new.
		node->remove();
		node->drop();
		return 0;
	}
	node->drop();
	return node;
}

IMeshSceneNode* CSceneManager::addQuake3SceneNode(const IMeshBuffer* meshBuffer, const quake3::IShader* shader,
	ISceneNode* parent, s32 id)
{
	// The stages to draw come from the shader definition, so without one there is no node to make.
	if (!shader)
		return 0;
	if (!parent)
		parent = this;
	CQuake3ShaderSceneNode* node = new CQuake3ShaderSceneNode(parent, this, id, FileSystem, meshBuffer, shader);
	node->drop();
	return node;
}

// --- text nodes ---

ITextSceneNode* CSceneManager::addTextSceneNode(gui::IGUIFont* font, const wchar_t* text, video::SColor color,
	ISceneNode* parent, const core::vector3df& position, s32 id)
{
	// There is no fallback here, unlike the billboard text below, which turns to the GUI's
	// built-in font.
	if (!font)
		return 0;
	if (!parent)
		parent = this;
	// Asking for the collision manager creates it on first use, so adding a text node can be what
	// brings it into being.
	ITextSceneNode* node = new CTextSceneNode(parent, this, id, font, getSceneCollisionManager(), position, text, color);
	node->drop();
	return node;
}

IBillboardTextSceneNode* CSceneManager::addBillboardTextSceneNode(gui::IGUIFont* font, const wchar_t* text,
	ISceneNode* parent, const core::dimension2d<f32>& size, const core::vector3df& position, s32 id,
	video::SColor colorTop, video::SColor colorBottom)
{
	// The built-in font steps in if a GUI environment was given to the manager. If there is still
	// no font, the method returns null.
	if (!font && GUIEnvironment)
		font = GUIEnvironment->getBuiltInFont();
	if (!font)
		return 0;
	if (!parent)
		parent = this;
	IBillboardTextSceneNode* node =
		new CBillboardTextSceneNode(parent, this, id, font, text, position, size, colorTop, colorBottom);
	node->drop();
	return node;
}

// ---------------------------------------------------------------------------------------------
// Searching

template <typename Match>
ISceneNode* CSceneManager::findNode(ISceneNode* start, const Match& match)
{
	// Depth first, with a node tested before its children. For a root with children A and B, where
	// A has a child C, the order is root, A, C, B. The first match ends the search, and start must
	// not be null, which the callers ensure by falling back to this.
	if (match(start))
		return start;
	for (ISceneNode* child : start->getChildren())
	{
		ISceneNode* found = findNode(child, match);
		if (found)
			return found;
	}
	return 0;
}

ISceneNode* CSceneManager::getSceneNodeFromId(s32 id, ISceneNode* start)
{
	// With no start given, the manager itself is tested first, so an id equal to the root's own
	// returns the root. Among duplicate ids, the first in the search order wins.
	return findNode(start ? start : this, [id](const ISceneNode* n) { return n->getID() == id; });
}

ISceneNode* CSceneManager::getSceneNodeFromName(const c8* name, ISceneNode* start)
{
	// A null name matches nothing, while an empty one matches the first node whose name is empty.
	if (!name)
		return 0;
	// Wrapped once in a string so that the comparison goes by content and not by pointer.
	const core::stringc wanted(name);
	return findNode(start ? start : this, [&wanted](const ISceneNode* n) { return wanted == n->getName(); });
}

ISceneNode* CSceneManager::getSceneNodeFromType(ESceneNodeType type, ISceneNode* start)
{
	// SceneNodeAny matches at once, so the result is then the start node itself.
	return findNode(start ? start : this,
		[type](const ISceneNode* n) { return type == SceneNodeAny || n->getType() == type; });
}

void CSceneManager::getSceneNodesFromType(ESceneNodeType type, core::array<ISceneNode*>& outNodes, ISceneNode* start)
{
	// The search never matches, so it visits every node and collects on the way.
	findNode(start ? start : this,
		[type, &outNodes](ISceneNode* n)
		{
			// Results are appended in search order, parents before their children. outNodes is not
			// cleared first, so a caller reusing an array gets the new nodes after the old ones.
			// No references are taken for it.
			if (type == SceneNodeAny || n->getType() == type)
				outNodes.pushBack(n);
			return false;
		});
}

// ---------------------------------------------------------------------------------------------
// Culling and registration

bool CSceneManager::isCulled(const ISceneNode* node) const
{
	// With no active camera there is no view to test against, and nothing is culled. The tests
	// below are chosen by flag bits and can be combined: a node is culled as soon as one enabled
	// test rejects it, and later tests are then skipped.
	const ICameraSceneNode* cam = getActiveCamera();
	if (!cam)
		return false;
	const u32 culling = node->getAutomaticCulling();
	bool result = false;

	// Exactly 0 culls the node; other results keep it. The cast is needed because the driver's
	// method takes a non-const node. Without a driver this test keeps the node.
	if (culling & CullingOcclusionQuery)
		result = Driver && Driver->getOcclusionQueryResult(const_cast<ISceneNode*>(node)) == 0;

	if (!result && (culling & CullingBox))
	{
		// A copy, because the transformation changes the box in place. The comparison is coarse: a
		// node beside the view frustum but inside the frustum's bounding box is kept and drawn.
		core::aabbox3df tbox = node->getBoundingBox();
		node->getAbsoluteTransformation().transformBoxEx(tbox);
		result = !tbox.intersectsWithBox(cam->getViewFrustum()->getBoundingBox());
	}

	// CullingFrustumSphere is accepted and tests nothing.

	if (!result && (culling & CullingFrustumBox))
	{
		// Culled when all eight corners lie outside one plane. The corners go to world space:
		// the same test as moving the frustum into node space, without inverting a matrix.
		core::vector3df edges[8];
		node->getBoundingBox().getEdges(edges);
		const core::matrix4& toWorld = node->getAbsoluteTransformation();
		for (core::vector3df& corner : edges)
			toWorld.transformVect(corner);
		for (const core::plane3df& plane : cam->getViewFrustum()->planes)
		{
			bool someCornerInside = false;
			for (const core::vector3df& corner : edges)
			{
				// The planes face outwards, so a point in front of one is outside. A corner lying
				// exactly on the plane counts as inside and keeps the node.
				if (plane.classifyPointRelation(corner) != core::ISREL3D_FRONT)
				{
					someCornerInside = true;
					break;
				}
			}
			if (!someCornerInside)
			{
				// One plane with all corners outside is enough. Corners spread outside different
				// planes do not cull, so a node near an edge of the view may be kept although it
				// is not visible: the test errs towards drawing.
				result = true;
				break;
			}
		}
	}
	return result;
}

CSceneManager::DefaultNodeEntry::DefaultNodeEntry(ISceneNode* n) : Node(n), TextureValue(0)
{
	// Looks at texture 0 of material 0 alone. A node without materials keeps a null value, since
	// getMaterial(0) would have nothing to return.
	if (n && n->getMaterialCount())
		TextureValue = n->getMaterial(0).getTexture(0);
}

CSceneManager::TransparentNodeEntry::TransparentNodeEntry(ISceneNode* n, const core::vector3df& cameraPos)
	: Node(n), Distance(0)
{
	// The distance is squared, which saves the root and keeps the same order. It is measured from
	// the node's origin, not from the centre of its box.
	if (n)
		Distance = n->getAbsoluteTransformation().getTranslation().getDistanceFromSQ(cameraPos);
}

CSceneManager::DistanceNodeEntry::DistanceNodeEntry(ISceneNode* n, const core::vector3df& cameraPos)
	: Node(n), Distance(0)
{
	if (!n)
		return;
	// Half the squared diagonal of the box is taken off, so larger nodes count as nearer. A node
	// 10 units away with a box of 2 x 2 x 2 gets 100 - 12 * 0.5 = 94. The value turns negative
	// when the camera is close to a big node, so it is a sorting key and not a length.
	Distance = n->getAbsoluteTransformation().getTranslation().getDistanceFromSQ(cameraPos);
	Distance -= n->getBoundingBox().getExtent().getLengthSQ() * 0.5;
}

bool CSceneManager::registerNodeForRendering(ISceneNode* node, ERenderPass pass)
{
	// Called while the nodes are collected for a frame. The return value tells whether the node
	// was put in a list; false means that it was null, culled, already listed as a camera, or
	// meant for an unknown pass.
	if (!node)
		return false;
	bool taken = false;
	switch (pass)
	{
	case PassCamera:
		// A camera that registers twice in a frame is listed once. The other passes do not look
		// for duplicates, so registering twice there draws twice.
		if (CameraList.linearSearch(node) == -1)
		{
			CameraList.pushBack(node);
			taken = true;
		}
		break;
	case PassLight:
		// Lights are not culled: one behind the camera can still light what is in front of it. Sky
		// nodes below are not tested either.
		LightList.pushBack(node);
		taken = true;
		break;
	case PassSkyBox:
		SkyBoxList.pushBack(node);
		taken = true;
		break;
	case PassSolid:
		if (!isCulled(node))
		{
			SolidNodeList.pushBack(DefaultNodeEntry(node));
			taken = true;
		}
		break;
	case PassTransparent:
		if (!isCulled(node))
		{
			// The distance is taken now, so camWorldPos must already be valid. drawAll sets it
			// before it starts the registration.
			TransparentNodeList.pushBack(TransparentNodeEntry(node, camWorldPos));
			taken = true;
		}
		break;
	case PassAutomatic:
		if (!isCulled(node))
		{
			// One transparent material sends the whole node to the transparent list, and the loop
			// stops at the first it finds. Without a driver the question cannot be asked and the
			// node counts as solid.
			bool transparent = false;
			if (Driver)
				for (u32 i = 0; i < node->getMaterialCount() && !transparent; ++i)
					transparent = isTransparentMaterial(Driver, node->getMaterial(i));
			if (transparent)
				TransparentNodeList.pushBack(TransparentNodeEntry(node, camWorldPos));
			else
				SolidNodeList.pushBack(DefaultNodeEntry(node));
			taken = true;
		}
		break;
	case PassTransparentEffect:
		if (!isCulled(node))
		{
			TransparentEffectNodeList.pushBack(TransparentNodeEntry(node, camWorldPos));
			taken = true;
		}
		break;
	case PassShadow:
		if (!isCulled(node))
		{
			ShadowNodeList.pushBack(node);
			taken = true;
		}
		break;
	// Values that name no list, such as PassNone, are refused without a message.
	default:
		break;
	}
	// One reference per list entry, so a node registered for both the solid and the shadow pass is
	// held twice. It stays valid even if it is removed from the scene while the frame is drawn.
	if (taken)
		node->grab(); // released when its pass has been drawn
	return taken;
}

// ---------------------------------------------------------------------------------------------
// The frame

namespace
{
// Two overloads let renderList treat both kinds of list alike: lists of plain node pointers use
// this one, lists of sorting records the template below.
ISceneNode* nodeOf(ISceneNode* node)
{
	return node;
}
template <typename Entry>
ISceneNode* nodeOf(const Entry& entry)
{
	return entry.Node;
}
}

void CSceneManager::renderNode(ISceneNode* node)
{
	// The light manager can switch lights around a single node here. renderList chooses this path
	// when its withHooks argument is set.
	if (LightManager)
		LightManager->OnNodePreRender(node);
	node->render();
	if (LightManager)
		LightManager->OnNodePostRender(node);
}

template <typename Entry>
void CSceneManager::renderList(core::array<Entry>& list, bool withHooks)
{
	// The size is read again in each round and entries are reached by index, so a list that grows
	// during drawing is still handled to its end.
	for (u32 i = 0; i < list.size(); ++i)
	{
		if (withHooks)
			renderNode(nodeOf(list[i]));
		else
			nodeOf(list[i])->render();
	}
	// References are released in a second loop, after the whole list has been drawn. Dropping
	// inside the first loop could destroy a node while others in the list are still to be drawn.
	for (u32 i = 0; i < list.size(); ++i)
		nodeOf(list[i])->drop();
	list.setUsed(0);
}

void CSceneManager::beginPass(ERenderPass pass)
{
	// Starting a pass also ends the one before it. At the first pass of a frame CurrentRenderPass
	// is PassNone, so there is nothing to end; the last pass has no successor and is closed by
	// drawAll.
	if (LightManager && CurrentRenderPass != PassNone)
		LightManager->OnRenderPassPostRender(CurrentRenderPass);
	CurrentRenderPass = pass;
	video::SMaterialOverride& override = Driver->getOverrideMaterial();
	// Pass values double as bits. The override material takes effect in this pass only if its
	// Passes mask contains the pass, so the switch is set anew at each start.
	override.Enabled = (override.Passes & pass) != 0;
	if (LightManager)
		LightManager->OnRenderPassPreRender(pass);
}

void CSceneManager::drawAll()
{
	// Without a driver the whole frame is skipped, including the animation and the deletion queue.
	if (!Driver)
		return;

	// Drawing outside the scene may have left its own material and matrices behind. Default
	// material and identity transforms give the first node a known state.
	Driver->setMaterial(video::SMaterial());
	Driver->setTransform(video::TransformState::Projection, core::IdentityMatrix);
	Driver->setTransform(video::TransformState::View, core::IdentityMatrix);
	Driver->setTransform(video::TransformState::World, core::IdentityMatrix);
	Driver->setTransform(video::TransformState::Texture3, core::IdentityMatrix);
	Driver->setTransform(video::TransformState::Texture2, core::IdentityMatrix);
	Driver->setTransform(video::TransformState::Texture1, core::IdentityMatrix);
	Driver->setTransform(video::TransformState::Texture0, core::IdentityMatrix);
	// Read from the parameters at the start of each frame, so a changed setting takes effect with
	// the next drawAll.
	Driver->setAllowZWriteOnTransparent(Parameters->getAttributeAsBool("Allow_ZWrite_On_Transparent"));

	// Held for the frame: a camera removed by an animator stays valid until the frame ends.
	grab();
	// Animation comes before registration because culling and the distance keys read positions
	// that animators change. Nodes queued for deletion here are still part of this frame.
	OnAnimate(os::Clock::getTime());

	camWorldPos.set(0, 0, 0);
	// A local copy, because ActiveCamera can be replaced during the frame. The drop at the end
	// must hit the camera grabbed here, not its successor.
	ICameraSceneNode* camera = ActiveCamera;
	if (camera)
	{
		camera->grab();
		// The view camera is rendered before the nodes register, and its position is stored for
		// the distance keys. With no camera the keys are measured from the origin.
		camera->render();
		camWorldPos = camera->getAbsolutePosition();
	}

	// Nodes call registerNodeForRendering from here, which fills the lists drawn below.
	OnRegisterSceneNode();

	// Needs the lights collected just now. With a light manager present, their order is left to it
	// and the sorting below is skipped.
	if (LightManager)
		LightManager->OnPreRender(LightList);

	const bool hooks = LightManager != 0;

	beginPass(PassCamera);
	renderList(CameraList, false);

	beginPass(PassLight);
	if (!LightManager)
	{
		// Nearest first, so that the driver's light limit keeps the closest lights.
		SortedLights.setUsed(0);
		// LightList has its pointers rearranged through SortedLights. The entries stay the same,
		// so the references taken at registration still match them one to one.
		for (ISceneNode* light : LightList)
			SortedLights.pushBack(DistanceNodeEntry(light, camWorldPos));
		SortedLights.sort();
		for (u32 i = 0; i < SortedLights.size(); ++i)
			LightList[i] = SortedLights[i].Node;
	}
	// Lights of the previous frame have to go first, since rendering the light nodes below hands
	// the driver the current ones.
	Driver->deleteAllDynamicLights();
	Driver->setAmbientLight(AmbientLight);
	u32 maxLights = LightList.size();
	// With 12 lights and a driver limit of 8, the nearest 8 are rendered. A light manager gets the
	// full number, because it decides for itself what is lit.
	if (!LightManager)
		maxLights = core::min_(Driver->getMaximalDynamicLightAmount(), maxLights);
	// LightList is not emptied here, unlike the other lists: the light manager was given it and
	// goes on working through the later passes.
	for (u32 i = 0; i < maxLights; ++i)
		LightList[i]->render();

	beginPass(PassSkyBox);
	renderList(SkyBoxList, hooks);

	beginPass(PassSolid);
	// Sorted once registration is complete; the keys were stored when the entries were made.
	SolidNodeList.sort();
	renderList(SolidNodeList, hooks);

	beginPass(PassShadow);
	// Has to be asked before renderList, which leaves the list empty.
	const bool hadShadows = !ShadowNodeList.empty();
	renderList(ShadowNodeList, hooks);
	// The shadow nodes have marked the stencil buffer, and this single draw then darkens the
	// marked pixels. It comes after the solid nodes, so shadows fall on them, and before the
	// transparent ones, which are blended over the result.
	if (hadShadows)
		Driver->drawStencilShadow(true, ShadowColor, ShadowColor, ShadowColor, ShadowColor);

	beginPass(PassTransparent);
	// Blended surfaces depend on the order in which they are drawn, so these entries are sorted by
	// the camera distance stored at registration.
	TransparentNodeList.sort();
	renderList(TransparentNodeList, hooks);

	beginPass(PassTransparentEffect);
	TransparentEffectNodeList.sort();
	renderList(TransparentEffectNodeList, hooks);

	if (LightManager)
	{
		// Closes the last pass, which no further beginPass would do, and then the frame as a
		// whole.
		LightManager->OnRenderPassPostRender(CurrentRenderPass);
		LightManager->OnPostRender();
	}

	// Covers the complete list, including lights beyond the driver limit that were not rendered,
	// since each entry took a reference when it registered.
	for (ISceneNode* light : LightList)
		light->drop();
	LightList.setUsed(0);
	// By now the pass lists are empty and their references returned, so nodes queued during the
	// frame can be taken out without a list still pointing at them.
	processDeletionQueue();
	CurrentRenderPass = PassNone;

	if (camera)
		camera->drop();
	// Matches the grab before the animation. If the owner let go of the manager during the frame,
	// this call destroys it, so nothing may touch a member afterwards.
	drop();
}

void CSceneManager::addToDeletionQueue(ISceneNode* node)
{
	if (!node)
		return;
	// The queue holds its own reference, so the pointer stays valid until the queue is processed
	// even if the node leaves the scene earlier.
	node->grab();
	DeletionList.pushBack(node);
}

void CSceneManager::processDeletionQueue()
{
	// Swap out first: a node's destructor must not see a half-processed queue.
	core::array<ISceneNode*> queue;
	// Nodes queued while this loop runs go into the now empty member list and wait for the next
	// call.
	queue.swap(DeletionList);
	for (ISceneNode* node : queue)
	{
		// Taking the node from its parent releases the parent's reference; the drop that follows
		// gives back the queue's.
		node->remove();
		node->drop();
	}
}

void CSceneManager::setActiveCamera(ICameraSceneNode* camera)
{
	// The new camera is grabbed before the old one is dropped. In the other order, setting the
	// same camera again could destroy it in between. Null is allowed and leaves no camera active.
	if (camera)
		camera->grab();
	if (ActiveCamera)
		ActiveCamera->drop();
	ActiveCamera = camera;
}

bool CSceneManager::postEventFromUser(const SEvent& event)
{
	// Events go to the active camera alone. False means that the event was not used, which is also
	// the answer when there is no camera.
	ICameraSceneNode* cam = getActiveCamera();
	return cam ? cam->OnEvent(event) : false;
}

void CSceneManager::setLightManager(ILightManager* lightManager)
{
	// Grabbed before the old one is dropped, for the same reason as in setActiveCamera. Null takes
	// the light manager away.
	if (lightManager)
		lightManager->grab();
	if (LightManager)
		LightManager->drop();
	LightManager = lightManager;
}

void CSceneManager::clear()
{
	// Empties the node tree and lets go of the active camera. Cached meshes, readers, factories
	// and parameters stay.
	removeAll();
}

void CSceneManager::removeAll()
{
	// The qualified name calls the base version; a plain call would enter this override again.
	ISceneNode::removeAll();
	// The manager's reference would keep the active camera alive, and in use, after it has left
	// the tree.
	setActiveCamera(0);
	// Leaves the driver with the default material instead of the last one set by a node that is
	// now gone.
	if (Driver)
		Driver->setMaterial(video::SMaterial());
}

// ---------------------------------------------------------------------------------------------
// Animators

ISceneNodeAnimator* CSceneManager::createRotationAnimator(const core::vector3df& rotationSpeed)
{
	// The current time becomes the start of the motion. As with the other animators created here,
	// the caller owns the result and drops it after adding it to a node.
	return new CSceneNodeAnimatorRotation(os::Clock::getTime(), rotationSpeed);
}

ISceneNodeAnimator* CSceneManager::createFlyCircleAnimator(const core::vector3df& center, f32 radius, f32 speed,
	const core::vector3df& direction, f32 startPosition, f32 radiusEllipsoid)
{
	// startPosition is a fraction of one revolution, turned into an earlier or later angle-0 time;
	// without a speed there is no revolution to take a fraction of.
	const f64 offset = speed != 0.f ? std::trunc(0.017453292 * 360.0 / speed * startPosition) : 0.0;
	// One revolution takes 2 pi / speed milliseconds. With speed 0.001 and startPosition 0.25 that
	// is 6283.185 * 0.25, cut to 1570 ms. A very small speed can make the offset infinite, which
	// counts as 0, and the clamp keeps the conversion to a 32-bit integer defined.
	const s32 offsetMs = std::isfinite(offset) ? (s32)core::clamp(offset, -2147483647.0, 2147483647.0) : 0;
	// A negative offset works through unsigned wrap-around: adding (u32)-1570 moves the time back
	// by 1570 ms.
	return new CSceneNodeAnimatorFlyCircle(os::Clock::getTime() + (u32)offsetMs, center, radius, speed, direction,
		radiusEllipsoid);
}

ISceneNodeAnimator* CSceneManager::createFlyStraightAnimator(const core::vector3df& startPoint,
	const core::vector3df& endPoint, u32 timeForWay, bool loop, bool pingpong)
{
	return new CSceneNodeAnimatorFlyStraight(startPoint, endPoint, timeForWay, loop, os::Clock::getTime(), pingpong);
}

ISceneNodeAnimator* CSceneManager::createTextureAnimator(const core::array<video::ITexture*>& textures,
	s32 timePerFrame, bool loop)
{
	return new CSceneNodeAnimatorTexture(textures, timePerFrame, loop, os::Clock::getTime());
}

ISceneNodeAnimator* CSceneManager::createDeleteAnimator(u32 timeMs)
{
	// The delay becomes a point in time: with the clock at 5000 and timeMs 2000, the node is due
	// at 7000.
	return new CSceneNodeAnimatorDelete(this, os::Clock::getTime() + timeMs);
}

ISceneNodeAnimator* CSceneManager::createFollowSplineAnimator(s32 startTime,
	const core::array<core::vector3df>& points, f32 speed, f32 tightness, bool loop, bool pingpong)
{
	// startTime is passed on as given, unlike in the creators above, which start from the current
	// clock time.
	return new CSceneNodeAnimatorFollowSpline(startTime, points, speed, tightness, loop, pingpong);
}

// ---------------------------------------------------------------------------------------------
// Factories

ISceneNodeFactory* CSceneManager::getDefaultSceneNodeFactory()
{
	// Index 0 holds the built-in factory because the constructor registers it before outside code
	// can add one.
	return getSceneNodeFactory(0);
}

void CSceneManager::registerSceneNodeFactory(ISceneNodeFactory* factoryToAdd)
{
	if (!factoryToAdd)
		return;
	// There is no check for duplicates: a factory registered twice is listed twice, with one
	// reference for each entry, and the destructor drops both.
	factoryToAdd->grab();
	SceneNodeFactoryList.pushBack(factoryToAdd);
}

ISceneNodeFactory* CSceneManager::getSceneNodeFactory(u32 index)
{
	// The pointer is borrowed. Indices follow the order of registration, and one past the end
	// gives null.
	return index < SceneNodeFactoryList.size() ? SceneNodeFactoryList[index] : 0;
}

ISceneNodeAnimatorFactory* CSceneManager::getDefaultSceneNodeAnimatorFactory()
{
	return getSceneNodeAnimatorFactory(0);
}

void CSceneManager::registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* factoryToAdd)
{
	if (!factoryToAdd)
		return;
	// Later entries are asked first, so a factory added here can override the built-in animators
	// by answering to the same type name.
	factoryToAdd->grab();
	SceneNodeAnimatorFactoryList.pushBack(factoryToAdd);
}

ISceneNodeAnimatorFactory* CSceneManager::getSceneNodeAnimatorFactory(u32 index)
{
	return index < SceneNodeAnimatorFactoryList.size() ? SceneNodeAnimatorFactoryList[index] : 0;
}

namespace
{
//! Asks the factories from the last registered to the first; the first non-null answer wins.
template <typename Factory, typename Ask>
auto askFactories(const core::array<Factory*>& factories, const Ask& ask) -> decltype(ask(factories[0]))
{
	// The index is signed so that the loop can end below 0; an unsigned one would wrap round. An
	// empty list skips the loop and gives null.
	for (s32 i = (s32)factories.size() - 1; i >= 0; --i)
		if (auto answer = ask(factories[i]))
			return answer;
	return 0;
}
}

const c8* CSceneManager::getSceneNodeTypeName(ESceneNodeType type)
{
	// The built-in factory is asked last, so it answers for types the added ones return null for.
	// A type unknown to them all gives null.
	return askFactories(SceneNodeFactoryList,
		[type](ISceneNodeFactory* f) { return f->getCreateableSceneNodeTypeName(type); });
}

const c8* CSceneManager::getAnimatorTypeName(ESceneNodeAnimatorType type)
{
	return askFactories(SceneNodeAnimatorFactoryList,
		[type](ISceneNodeAnimatorFactory* f) { return f->getCreateableSceneNodeAnimatorTypeName(type); });
}

ISceneNode* CSceneManager::addSceneNode(const char* sceneNodeTypeName, ISceneNode* parent)
{
	// The parent is passed on as it is, so a null one is for the factory to deal with. Null comes
	// back for an unknown type name, which the scene reader logs before it goes on.
	return askFactories(SceneNodeFactoryList,
		[sceneNodeTypeName, parent](ISceneNodeFactory* f) { return f->addSceneNode(sceneNodeTypeName, parent); });
}

ISceneNodeAnimator* CSceneManager::createSceneNodeAnimator(const char* typeName, ISceneNode* target)
{
	// The caller receives a reference and must drop it, as the scene reader does once the animator
	// has read its attributes.
	return askFactories(SceneNodeAnimatorFactoryList,
		[typeName, target](ISceneNodeAnimatorFactory* f) { return f->createSceneNodeAnimator(typeName, target); });
}

IMeshWriter* CSceneManager::createMeshWriter(u32 typeCode)
{
	// The type code packs four characters into one number, with three-letter formats padded by a 0
	// at the end. A code built with other padding or in upper case matches no case and gives null.
	// The caller owns the writer returned.
	switch (typeCode)
	{
	case makeMeshWriterType('o', 'b', 'j', 0):
		return new COBJMeshWriter(this, FileSystem);
	case makeMeshWriterType('s', 't', 'l', 0):
		return new CSTLMeshWriter(this);
	case makeMeshWriterType('p', 'l', 'y', 0):
		return new CPLYMeshWriter();
	case makeMeshWriterType('q', 'e', 'l', 'm'):
		return new CQelMeshWriter(Driver, FileSystem);
	case makeMeshWriterType('c', 'o', 'l', 'l'):
		return new CColladaMeshWriter();
	default:
		return nullptr;
	}
}

ISceneManager* CSceneManager::createNewSceneManager(bool cloneContent)
{
	// Both managers share the driver and the mesh cache, so a mesh loaded by one is found by the
	// other under the same name. The constructor gives the new one its own readers, factories and
	// parameters; those added to this manager from outside are not passed to it.
	CSceneManager* manager = new CSceneManager(Driver, FileSystem, CursorControl, MeshCache, GUIEnvironment);
	// Copies the content of this root below the new one. Without the flag, the new manager starts
	// with an empty tree.
	if (cloneContent)
		manager->cloneMembers(this, manager);
	return manager;
}

// ---------------------------------------------------------------------------------------------
// Scene files

void CSceneManager::addExternalSceneLoader(ISceneLoader* externalLoader)
{
	if (!externalLoader)
		return;
	// Added readers are asked before the built-in one, which accepts every file and would
	// otherwise leave them no chance.
	externalLoader->grab();
	SceneLoaderList.pushBack(externalLoader);
}

ISceneLoader* CSceneManager::getSceneLoader(u32 index) const
{
	return index < SceneLoaderList.size() ? SceneLoaderList[index] : 0;
}

namespace
{
//! Logs message with the name when the file did not open; otherwise uses the file and drops it.
template <typename File, typename Use>
bool useOpenedFile(File* file, const c8* message, const io::path& name, const Use& use)
{
	// The file is opened in the caller's argument list, so a null here means that the opening
	// failed.
	if (!file)
	{
		os::log(message, name, LOG_ERROR);
		return false;
	}
	// The callback borrows the file: it is dropped right afterwards, so code that needs it for
	// longer must grab it.
	const bool result = use(file);
	file->drop();
	return result;
}
}

bool CSceneManager::saveScene(const io::path& filename, ISceneUserDataSerializer* userDataSerializer,
	ISceneNode* node)
{
	return useOpenedFile(FileSystem->openWriteFile(filename), "Unable to open file", filename,
		[&](io::IWriteFile* file) { return saveScene(file, userDataSerializer, node); });
}

bool CSceneManager::saveScene(io::IWriteFile* file, ISceneUserDataSerializer* userDataSerializer, ISceneNode* node)
{
	// Silent, because the overload taking a name has already logged a file that did not open.
	if (!file)
		return false;
	io::IXMLWriter* writer = FileSystem->createXmlWriterForFile(file);
	if (!writer)
	{
		os::log("Unable to create XML writer", file->getFileName(), LOG_ERROR);
		return false;
	}
	// The writer is given the absolute folder of the scene file: "levels/a.qel" saved from /game
	// gives the folder /game/levels. The scene reader looks up relative names from the same
	// folder.
	const io::path currentPath =
		FileSystem->getDirectoryPart(FileSystem->makeAbsolutePath(file->getFileName()));
	const bool written = saveScene(writer, currentPath, userDataSerializer, node);
	// The writer goes before the file, which belongs to the caller and has to outlive it.
	writer->drop();
	return written;
}

bool CSceneManager::saveScene(io::IXMLWriter* writer, const io::path& currentPath,
	ISceneUserDataSerializer* userDataSerializer, ISceneNode* node)
{
	if (!writer)
		return false;
	writeSceneFile(this, writer, currentPath, userDataSerializer, node);
	return true;
}

bool CSceneManager::loadScene(const io::path& filename, ISceneUserDataSerializer* userDataSerializer,
	ISceneNode* rootNode)
{
	return useOpenedFile(FileSystem->openReadFile(filename), "Unable to open scene file", filename,
		[&](io::IReadFile* file) { return loadScene(file, userDataSerializer, rootNode); });
}

bool CSceneManager::loadScene(io::IReadFile* file, ISceneUserDataSerializer* userDataSerializer, ISceneNode* rootNode)
{
	// The overload taking a name stops before this point when opening fails, so this message is
	// for callers who pass a null file themselves.
	if (!file)
	{
		os::log("Unable to open scene file", LOG_ERROR);
		return false;
	}
	bool loaded = false;
	// Loaders registered later are asked first; the next is tried only while none succeeded.
	for (s32 i = (s32)SceneLoaderList.size() - 1; i >= 0 && !loaded; --i)
	{
		// Readers are chosen by content here and not by file extension, so a scene file may have
		// an unusual name. The built-in reader agrees to everything and finds out while reading.
		if (!SceneLoaderList[i]->isALoadableFileType(file))
			continue;
		// A reader asked earlier may have moved the position, by its type test or by a failed
		// load.
		file->seek(0);
		loaded = SceneLoaderList[i]->loadScene(file, userDataSerializer, rootNode);
	}
	if (!loaded)
		os::log("Could not load scene file, perhaps the format is unsupported: ", file->getFileName(), LOG_ERROR);
	return loaded;
}

// ---------------------------------------------------------------------------------------------
// The root as a node

const core::aabbox3df& CSceneManager::getBoundingBox() const
{
	// The root has no geometry of its own, and its children are not added in. The box is static
	// because the method returns a reference.
	static const core::aabbox3df none(0, 0, 0, 0, 0, 0);
	return none;
}

void CSceneManager::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	// The names written here are the ones deserializeAttributes looks up, so both methods have to
	// change together.
	out->addString("Name", Name.c_str());
	out->addInt("Id", ID);
	out->addColorf("AmbientLight", AmbientLight);
	// Fog lives in the driver. Without one the fog entries are left out, and the reading side
	// takes a missing FogType as a sign to leave the fog alone.
	if (!Driver)
		return;
	video::SColor color;
	video::FogType fogType;
	f32 start, end, density;
	bool pixelFog, rangeFog;
	Driver->getFog(color, fogType, start, end, density, pixelFog, rangeFog);
	// Stored as a name from the table and not as a number, so the file stays readable if the
	// values of the enumeration change.
	out->addEnum("FogType", (s32)fogType, video::FogTypeNames);
	out->addColorf("FogColor", color);
	out->addFloat("FogStart", start);
	out->addFloat("FogEnd", end);
	out->addFloat("FogDensity", density);
	out->addBool("FogPixel", pixelFog);
	out->addBool("FogRange", rangeFog);
}

void CSceneManager::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!in)
		return;
	Name = in->getAttributeAsString("Name");
	ID = in->getAttributeAsInt("Id");
	AmbientLight = in->getAttributeAsColorf("AmbientLight");

	// FogType stands for the whole group: if it is present, the other fog entries are read without
	// a further test.
	if (Driver && in->existsAttribute("FogType"))
	{
		const s32 fogType = in->getAttributeAsEnumeration("FogType", video::FogTypeNames);
		const video::SColorf color = in->getAttributeAsColorf("FogColor");
		// A fog name missing from the table gives a negative index, which is replaced by type 0 so
		// that the cast yields a real value.
		Driver->setFog(color.toSColor(), (video::FogType)(fogType < 0 ? 0 : fogType),
			in->getAttributeAsFloat("FogStart"), in->getAttributeAsFloat("FogEnd"),
			in->getAttributeAsFloat("FogDensity"), in->getAttributeAsBool("FogPixel"),
			in->getAttributeAsBool("FogRange"));
	}

	// The root is put back to a neutral transformation. These values are not written by
	// serializeAttributes, so a file cannot restore them, and a root moved earlier would shift the
	// whole loaded scene.
	RelativePosition.set(0, 0, 0);
	RelativeRotation.set(0, 0, 0);
	RelativeScale.set(1, 1, 1);
	IsVisible = true;
	AutomaticCulling = CullingBox;
	DebugDataVisible = DebugOff;
	IsDebugObject = false;
	// Has to follow the three assignments above: the absolute transformation, on which the child
	// nodes build, is derived from them.
	updateAbsolutePosition();
}


// ---------------------------------------------------------------------------------------------
// Collision and picking

CSceneManager::CollisionManagerHolder::~CollisionManagerHolder()
{
	// Null if no one ever asked for the collision manager. As a member, this holder is destroyed
	// after the body of the scene manager's destructor, so after the nodes are gone.
	if (Manager)
		Manager->drop();
}

ISceneCollisionManager* CSceneManager::getSceneCollisionManager()
{
	// Created on first request and reused afterwards. The pointer is borrowed: the holder owns the
	// single reference, so callers must not drop it.
	if (!CollisionManager.Manager)
		CollisionManager.Manager = new CSceneCollisionManager(this, Driver);
	return CollisionManager.Manager;
}

ITriangleSelector* CSceneManager::createTriangleSelector(IMesh* mesh, ISceneNode* node)
{
	// A null mesh gives a null selector. The caller owns the result and drops it after handing it
	// to a node or a group, as with the selectors below.
	return mesh ? new CTriangleSelector(mesh, node) : 0;
}

ITriangleSelector* CSceneManager::createTriangleSelector(IAnimatedMeshSceneNode* node)
{
	// The condition covers both parts: a missing node and a node without a mesh each give null, so
	// the selector has triangles to work from.
	return node && node->getMesh() ? new CTriangleSelector(node) : 0;
}

ITriangleSelector* CSceneManager::createTriangleSelectorFromBoundingBox(ISceneNode* node)
{
	return node ? new CTriangleBBSelector(node) : 0;
}

ITriangleSelector* CSceneManager::createOctreeTriangleSelector(IMesh* mesh, ISceneNode* node, s32 minimalPolysPerNode)
{
	return mesh ? new COctreeTriangleSelector(mesh, node, minimalPolysPerNode) : 0;
}

IMetaTriangleSelector* CSceneManager::createMetaTriangleSelector()
{
	// The group is created without any selectors in it; the caller adds them afterwards.
	return new CMetaTriangleSelector();
}

ITriangleSelector* CSceneManager::createTerrainTriangleSelector(ITerrainSceneNode* node, s32 LOD)
{
	return node ? new CTerrainTriangleSelector(node, LOD) : 0;
}

ISceneNodeAnimatorCollisionResponse* CSceneManager::createCollisionResponseAnimator(ITriangleSelector* world,
	ISceneNode* sceneNode, const core::vector3df& ellipsoidRadius, const core::vector3df& gravityPerSecond,
	const core::vector3df& ellipsoidTranslation, f32 slidingValue)
{
	// The animator is created for sceneNode but not attached to it. The caller adds it to the node
	// and then drops the reference received here.
	return new CSceneNodeAnimatorCollisionResponse(this, world, sceneNode, ellipsoidRadius, gravityPerSecond,
		ellipsoidTranslation, slidingValue);
}

} // end namespace scene
} // end namespace qel
