// The animated mesh node: frame clock, posing and drawing the mesh, bones, transitions,
// attributes and cloning.
#include "scene/CAnimatedMeshSceneNode.h"
#include "io/IAttributes.h"
#include "io/IFileSystem.h"
#include "os/qelLog.h"
#include "scene/CShadowVolumeSceneNode.h"
#include "scene/CSkinnedMesh.h"
#include "scene/IAnimatedMeshMD2.h"
#include "scene/IAnimatedMeshMD3.h"
#include "scene/IMeshCache.h"
#include "scene/ISceneManager.h"
#include "scene/sceneDrawing.h"
#include "video/IVideoDriver.h"
#include <cmath>

namespace qel
{
namespace scene
{

// Plays an animated mesh on a millisecond clock and draws the resulting pose. OnAnimate advances
// the frame, poses the mesh and takes over its bounding box; render poses it again, because nodes
// can share one mesh, and draws each buffer with the node's own or the mesh's material. For a
// skinned mesh, bone child nodes are created on first demand, and the joint mode decides whether
// the bones follow the mesh or drive it. Any jump to a new frame can start a transition, which
// animateJoints blends from the saved bone poses.
CAnimatedMeshSceneNode::CAnimatedMeshSceneNode(IAnimatedMesh* mesh, ISceneNode* parent, ISceneManager* mgr, s32 id,
	const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale)
	: IAnimatedMeshSceneNode(parent, mgr, id, position, rotation, scale), Mesh(0), StartFrame(0), EndFrame(0),
	  FramesPerSecond(0.025f), CurrentFrameNr(0.f), LastTimeMs(0), TransitionTime(0), Transiting(0.f),
	  TransitingBlend(0.f), JointMode(JointModeNone), JointsUsed(false), Looping(true), ReadOnlyMaterials(false),
	  RenderFromIdentity(false), Animated(false), LoopCallBack(0), PassCount(0), Shadow(0)
{
	setMesh(mesh);
}

CAnimatedMeshSceneNode::~CAnimatedMeshSceneNode()
{
	// The list holds a reference of its own on each bone. Entries can be null, because removeChild
	// empties a slot without closing the gap.
	for (IBoneSceneNode* bone : JointChildSceneNodes)
		if (bone)
			bone->drop();
	if (Shadow)
		Shadow->drop();
	if (LoopCallBack)
		LoopCallBack->drop();
	if (Mesh)
		Mesh->drop();
}

// Null for a missing mesh or any other mesh type; callers use that result to choose the path
// without bones.
CSkinnedMesh* CAnimatedMeshSceneNode::skinned() const
{
	if (!Mesh || Mesh->getMeshType() != AnimatedMeshSkinned)
		return 0;
	return dynamic_cast<CSkinnedMesh*>(Mesh);
}

// Mesh must be set before this is called, since the path for other mesh types dereferences it.
IMesh* CAnimatedMeshSceneNode::materialSource() const
{
	// A skinned mesh is its own frame 0 as far as materials go; asking it for frame 0 would re-pose it.
	CSkinnedMesh* sm = skinned();
	return sm ? static_cast<IMesh*>(sm) : Mesh->getMesh(0);
}

// --- frame clock -------------------------------------------------------------------------------

void CAnimatedMeshSceneNode::setCurrentFrame(f32 frame)
{
	CurrentFrameNr = core::clamp(frame, (f32)StartFrame, (f32)EndFrame);
	beginTransition();
}

// Reversed bounds are swapped and both are clamped to the mesh: with 10 frames, a call with 0 and
// 10 plays 0 to 9. Playback restarts at the end it runs away from, so the sign of the speed must
// be set before this call.
bool CAnimatedMeshSceneNode::setFrameLoop(s32 begin, s32 end)
{
	// A mesh without frames still plays frame 0.
	const s32 frameCount = Mesh ? (s32)Mesh->getFrameCount() : 0;
	const s32 maxFrame = frameCount > 0 ? frameCount - 1 : 0;
	StartFrame = core::clamp<s32>(core::min_(begin, end), 0, maxFrame);
	EndFrame = core::clamp<s32>(core::max_(begin, end), StartFrame, maxFrame);
	setCurrentFrame((f32)(FramesPerSecond < 0 ? EndFrame : StartFrame));
	return true;
}

// FramesPerSecond is applied per millisecond here: the initial 0.025 moves the clock by one frame
// in 40 ms.
void CAnimatedMeshSceneNode::buildFrameNr(u32 elapsedMs)
{
	if (Transiting != 0.f)
	{
		// Transiting is the blend gained per millisecond. For a 200 ms transition it is 0.005, so
		// a 50 ms step adds 0.25; once the blend passes 1 both values return to 0, which means no
		// transition is running.
		TransitingBlend += (f32)elapsedMs * Transiting;
		if (TransitingBlend > 1.f)
		{
			Transiting = 0.f;
			TransitingBlend = 0.f;
		}
	}

	// A range of one frame has length zero, which must not reach the fmod divisions below.
	if (StartFrame == EndFrame)
	{
		CurrentFrameNr = (f32)StartFrame;
		return;
	}
	const f64 start = StartFrame;
	const f64 end = EndFrame;
	CurrentFrameNr += (f32)elapsedMs * FramesPerSecond;
	if (Looping)
	{
		// The overshoot is carried into the next round. In the range 10 to 20, frame 23.5 becomes
		// 10 + fmod(13.5, 10) = 13.5, and when playing backwards frame 7 becomes 20 - fmod(13, 10)
		// = 17. Landing exactly on a bound does not wrap.
		if (FramesPerSecond > 0.f && CurrentFrameNr > EndFrame)
			CurrentFrameNr = (f32)(start + std::fmod(CurrentFrameNr - start, end - start));
		else if (FramesPerSecond < 0.f && CurrentFrameNr < StartFrame)
			CurrentFrameNr = (f32)(end - std::fmod(end - CurrentFrameNr, end - start));
		return;
	}
	bool ended = false;
	if (FramesPerSecond > 0.f && CurrentFrameNr > EndFrame)
	{
		CurrentFrameNr = (f32)EndFrame;
		ended = true;
	}
	else if (FramesPerSecond < 0.f && CurrentFrameNr < StartFrame)
	{
		CurrentFrameNr = (f32)StartFrame;
		ended = true;
	}
	// The frame is already clamped when the callback runs, and nothing here changes it afterwards.
	// A callback that selects another frame range therefore affects the pose built in this same
	// update.
	if (ended && LoopCallBack)
		LoopCallBack->OnAnimationEnd(this);
}

void CAnimatedMeshSceneNode::OnAnimate(u32 timeMs)
{
	// The first update takes its time as the starting point, so no time elapses; otherwise the
	// animation would jump by the whole clock value.
	if (!Animated)
	{
		Animated = true;
		LastTimeMs = timeMs;
	}
	// The unsigned difference stays right when the millisecond clock wraps.
	buildFrameNr(timeMs - LastTimeMs);
	if (Mesh)
	{
		IMesh* m = getMeshForCurrentFrame();
		if (m)
			Box = m->getBoundingBox();
	}
	LastTimeMs = timeMs;
	IAnimatedMeshSceneNode::OnAnimate(timeMs);
	// The node's own transformation is final only now: place the bones from it, so that they
	// (and what hangs on them) do not trail the node by a frame.
	if (JointMode == JointModeRead && skinned())
		updateBonesUnderThisNode();
}

// Poses the mesh for this node and returns it. Both OnAnimate and render call it, because another
// node with the same mesh, such as a clone, may have posed it in between. Mesh must not be null.
IMesh* CAnimatedMeshSceneNode::getMeshForCurrentFrame()
{
	CSkinnedMesh* sm = skinned();
	if (!sm)
	{
		const s32 frame = (s32)CurrentFrameNr;
		// The fraction of the frame is passed on in thousandths: frame 12.25 asks for frame 12
		// with detail 250.
		const s32 detail = (s32)((CurrentFrameNr - std::floor(CurrentFrameNr)) * 1000.f);
		return Mesh->getMesh(frame, detail, StartFrame, EndFrame);
	}
	// In control mode the bones supply the joint pose and the frame number is not used here; in
	// the other modes the frame supplies it. Skinning has to come after either one, since it
	// applies the joints to the vertices.
	if (JointMode == JointModeControl)
		sm->transferJointsToMesh(JointChildSceneNodes);
	else
		sm->animateMesh(CurrentFrameNr, 1.f);
	sm->skinMesh();
	// In read mode the pose flows back from the mesh into the bones, whose absolute positions must
	// then be refreshed.
	if (JointMode == JointModeRead)
	{
		sm->recoverJointsFromMesh(JointChildSceneNodes);
		updateBonesUnderThisNode();
	}
	if (JointMode == JointModeControl)
		sm->updateBoundingBox();
	return sm;
}

// Only bones directly below this node are started from; bones further down are reached through
// their parents, so no subtree is walked twice from here.
void CAnimatedMeshSceneNode::updateBonesUnderThisNode()
{
	for (IBoneSceneNode* bone : JointChildSceneNodes)
		if (bone && bone->getParent() == this)
			bone->updateAbsolutePositionOfAllChildren();
}

// --- drawing -----------------------------------------------------------------------------------

void CAnimatedMeshSceneNode::OnRegisterSceneNode()
{
	if (IsVisible)
	{
		// One registration can lead to several render calls. Restarting the count here lets render
		// do its shadow and debug work once, in the first of them.
		PassCount = 0;
		registerForMaterialPasses(SceneManager, this, Materials.pointer(), Materials.size());
	}
	IAnimatedMeshSceneNode::OnRegisterSceneNode();
}

// Chooses between the node's copy and the mesh's own material. The mesh's material also serves
// buffers beyond the end of the copied list.
const video::SMaterial& CAnimatedMeshSceneNode::drawMaterial(const IMesh* m, u32 i) const
{
	if (ReadOnlyMaterials || i >= Materials.size())
		return m->getMeshBuffer(i)->getMaterial();
	return Materials[i];
}

void CAnimatedMeshSceneNode::render()
{
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	if (!Mesh || !driver)
		return;

	const bool transparentPass = SceneManager->getSceneNodeRenderPass() == PassTransparent;
	++PassCount;
	const bool firstPass = PassCount == 1;

	IMesh* m = getMeshForCurrentFrame();
	if (!m)
		return;
	Box = m->getBoundingBox();
	driver->setTransform(video::TransformState::World, AbsoluteTransformation);
	// The shadow is updated after posing, so that it is built from the current frame, and not
	// again in a second pass.
	if (firstPass && Shadow)
		Shadow->updateShadowVolumes();

	CSkinnedMesh* sm = skinned();
	// With RenderFromIdentity the vertices are drawn untransformed. A skinned buffer adds its own
	// transformation to the node's; any other buffer keeps the world transform set above.
	auto setBufferTransform = [&](u32 i) {
		if (RenderFromIdentity)
			driver->setTransform(video::TransformState::World, core::matrix4());
		else if (sm)
			driver->setTransform(video::TransformState::World,
				AbsoluteTransformation * sm->getMeshBuffers()[i]->Transformation);
	};

	// This debug view draws every buffer in the first pass, whatever its transparency. It changes
	// a copy of the material, so the stored one keeps its type.
	if (firstPass && (DebugDataVisible & DebugHalfTransparency))
	{
		for (u32 i = 0; i < m->getMeshBufferCount(); ++i)
		{
			video::SMaterial mat = drawMaterial(m, i);
			mat.Type = video::MaterialType::TransparentAddColor;
			setBufferTransform(i);
			driver->setMaterial(mat);
			driver->drawMeshBuffer(m->getMeshBuffer(i));
		}
	}
	else
	{
		for (u32 i = 0; i < m->getMeshBufferCount(); ++i)
		{
			const video::SMaterial& mat = drawMaterial(m, i);
			// Each buffer belongs to one kind of pass: transparent materials wait for the
			// transparent pass, and any other pass counts as solid.
			if (isTransparentMaterial(driver, mat) != transparentPass)
				continue;
			setBufferTransform(i);
			driver->setMaterial(mat);
			driver->drawMeshBuffer(m->getMeshBuffer(i));
		}
	}
	// The loops may leave a buffer's transform or the identity behind, while the debug drawing
	// below expects the node's own space.
	driver->setTransform(video::TransformState::World, AbsoluteTransformation);

	if (!firstPass || !DebugDataVisible)
		return;
	drawMeshDebugData(SceneManager, m, Box, DebugDataVisible);
	if ((DebugDataVisible & DebugSkeleton) && sm)
	{
		// Joint matrices are relative to the mesh, so their translations can be joined by lines
		// under the node's world transform.
		for (const ISkinnedMesh::SJoint* joint : sm->getAllJoints())
			for (const ISkinnedMesh::SJoint* child : joint->Children)
				driver->draw3DLine(joint->GlobalAnimatedMatrix.getTranslation(),
					child->GlobalAnimatedMatrix.getTranslation(), video::SColor(255, 51, 66, 255));
	}
	if ((DebugDataVisible & DebugSkeleton) && Mesh->getMeshType() == AnimatedMeshMD3)
	{
		// An arrow at every tag of the current frame, in the mesh's own space.
		IAnimatedMesh* arrow = SceneManager->addArrowMesh("__tag_show", video::SColor(255, 0, 0, 255),
			video::SColor(255, 0, 0, 136), 4, 8, 5.f, 4.f, 0.5f, 1.f);
		const SMD3QuaternionTagList* tags = static_cast<IAnimatedMeshMD3*>(Mesh)->getTagList(
			(s32)getFrameNr(), 255, getStartFrame(), getEndFrame());
		IMesh* arrowMesh = arrow ? arrow->getMesh(0) : 0;
		for (u32 t = 0; arrowMesh && tags && t < tags->size(); ++t)
		{
			core::matrix4 tagMatrix;
			(*tags)[t].setto(tagMatrix);
			driver->setTransform(video::TransformState::World, AbsoluteTransformation * tagMatrix);
			for (u32 b = 0; b < arrowMesh->getMeshBufferCount(); ++b)
			{
				driver->setMaterial(arrowMesh->getMeshBuffer(b)->getMaterial());
				driver->drawMeshBuffer(arrowMesh->getMeshBuffer(b));
			}
		}
		driver->setTransform(video::TransformState::World, AbsoluteTransformation);
	}
}

// In read-only mode all indices share one member for the copy, so a returned reference shows
// another material after the next call. Elsewhere the node's own material is returned and edits to
// it are drawn; an index out of range goes to the base class.
video::SMaterial& CAnimatedMeshSceneNode::getMaterial(u32 i)
{
	if (Mesh && ReadOnlyMaterials)
	{
		// A copy: changes to a read-only material are not drawn.
		const IMesh* m = materialSource();
		if (m && i < m->getMeshBufferCount())
		{
			ReadOnlyMaterial = m->getMeshBuffer(i)->getMaterial();
			return ReadOnlyMaterial;
		}
	}
	if (i >= Materials.size())
		return ISceneNode::getMaterial(i);
	return Materials[i];
}

u32 CAnimatedMeshSceneNode::getMaterialCount() const
{
	return Materials.size();
}

// --- mesh and callbacks ------------------------------------------------------------------------

void CAnimatedMeshSceneNode::setMesh(IAnimatedMesh* mesh)
{
	// Null is ignored and the present mesh stays, so a mesh once set can be replaced but not
	// removed.
	if (!mesh)
		return;
	if (mesh != Mesh)
	{
		// The new mesh is grabbed before the old one is dropped, in case the old one holds the
		// last other reference to it.
		mesh->grab();
		if (Mesh)
			Mesh->drop();
		Mesh = mesh;
	}
	Box = Mesh->getBoundingBox();

	// The materials are copied afresh from the mesh even if it is the same one, which discards
	// changes made to the node's copies.
	Materials.clear();
	const IMesh* m = materialSource();
	for (u32 i = 0; m && i < m->getMeshBufferCount(); ++i)
	{
		const IMeshBuffer* mb = m->getMeshBuffer(i);
		// A missing buffer still gets a default entry, so that material and buffer indices keep
		// matching.
		Materials.pushBack(mb ? mb->getMaterial() : video::SMaterial());
	}

	// Existing bones belong to the previous joints. dropJoints also clears JointsUsed, without
	// which checkJoints would return at once; for a mesh that is not skinned no new bones are
	// made.
	if (JointsUsed)
	{
		dropJoints();
		checkJoints();
	}
	// The count is one past the last frame; setFrameLoop clamps it and restarts playback.
	setFrameLoop(0, (s32)Mesh->getFrameCount());
}

void CAnimatedMeshSceneNode::setAnimationEndCallback(AnimationEndCallback* callback)
{
	// Setting the same callback again leaves its reference count alone.
	if (callback == LoopCallBack)
		return;
	if (callback)
		callback->grab();
	if (LoopCallBack)
		LoopCallBack->drop();
	LoopCallBack = callback;
}

//! The mesh as a key-frame MD2 mesh, or null for any other kind.
static IAnimatedMeshMD2* asMD2(IAnimatedMesh* mesh)
{
	return mesh && mesh->getMeshType() == AnimatedMeshMD2 ? dynamic_cast<IAnimatedMeshMD2*>(mesh) : nullptr;
}

bool CAnimatedMeshSceneNode::setMD2Animation(u32 type)
{
	IAnimatedMeshMD2* md2 = asMD2(Mesh);
	if (!md2 || type >= MD2AnimationCount)
		return false;
	s32 begin = 0, end = 0, fps = 0;
	md2->getFrameLoop(static_cast<MD2AnimationType>(type), begin, end, fps);
	// The speed goes first because setFrameLoop uses its sign to choose the starting frame.
	setAnimationSpeed(static_cast<f32>(fps));
	setFrameLoop(begin, end);
	return true;
}

bool CAnimatedMeshSceneNode::setMD2Animation(const c8* name)
{
	IAnimatedMeshMD2* md2 = asMD2(Mesh);
	s32 begin = 0, end = 0, fps = 0;
	// An unknown name or another mesh type returns here before speed and range are touched, so the
	// running animation goes on.
	if (!md2 || !name || !md2->getFrameLoop(name, begin, end, fps))
		return false;
	setAnimationSpeed(static_cast<f32>(fps));
	setFrameLoop(begin, end);
	return true;
}

// The pointer leads into MD3TagMatrices, which updateAbsolutePosition clears and refills, so it
// must not be kept across updates. The first tag of that name wins; an unknown name gives null.
const core::matrix4* CAnimatedMeshSceneNode::getMD3TagTransformation(const core::stringc& tagname)
{
	for (u32 i = 0; i < MD3TagNames.size(); ++i)
		if (MD3TagNames[i] == tagname)
			return &MD3TagMatrices[i];
	return 0;
}

void CAnimatedMeshSceneNode::updateAbsolutePosition()
{
	IAnimatedMeshSceneNode::updateAbsolutePosition();
	if (!Mesh || Mesh->getMeshType() != AnimatedMeshMD3)
		return;
	IAnimatedMeshMD3* md3 = static_cast<IAnimatedMeshMD3*>(Mesh);
	const SMD3QuaternionTagList* tags = md3->getTagList((s32)getFrameNr(), 255, getStartFrame(), getEndFrame());
	// Cleared before the null test, so that tags of an earlier frame or mesh do not linger when
	// the list is missing.
	MD3TagNames.clear();
	MD3TagMatrices.clear();
	if (!tags)
		return;
	// A tag of the same name on an animated parent (a torso hung on the legs' tag) carries this one.
	IAnimatedMeshSceneNode* parentNode =
		Parent && Parent->getType() == SceneNodeAnimatedMesh ? static_cast<IAnimatedMeshSceneNode*>(Parent) : 0;
	// Tags follow the node's position and rotation but not its scale. The parent's tag matrix is
	// multiplied in from the left, so the parent must have refreshed its tags first.
	core::matrix4 relative;
	relative.setRotationDegrees(RelativeRotation);
	relative.setTranslation(RelativePosition);
	for (u32 i = 0; i < tags->size(); ++i)
	{
		const SMD3QuaternionTag& tag = (*tags)[i];
		core::matrix4 m;
		tag.setto(m);
		m = relative * m;
		if (parentNode)
			if (const core::matrix4* p = parentNode->getMD3TagTransformation(tag.Name))
				m = *p * m;
		MD3TagNames.pushBack(tag.Name);
		MD3TagMatrices.pushBack(m);
	}
}

IShadowVolumeSceneNode* CAnimatedMeshSceneNode::addShadowVolumeSceneNode(const IMesh* shadowMesh, s32 id,
	bool zfailmethod, f32 infinity)
{
	return CShadowVolumeSceneNode::replaceShadow(this, Shadow, shadowMesh ? shadowMesh : Mesh, id, zfailmethod,
		infinity);
}

// The node's extra references to the shadow and bones are released here, before the base class
// removes the child. A bone's slot is set to null rather than erased, because the position in the
// list is the joint number.
bool CAnimatedMeshSceneNode::removeChild(ISceneNode* child)
{
	if (child && child == Shadow)
	{
		Shadow->drop();
		Shadow = 0;
	}
	for (IBoneSceneNode*& bone : JointChildSceneNodes)
	{
		if (bone && bone == child)
		{
			bone->drop();
			bone = 0;
		}
	}
	return IAnimatedMeshSceneNode::removeChild(child);
}

// --- joints ------------------------------------------------------------------------------------

void CAnimatedMeshSceneNode::dropJoints()
{
	// The member list is emptied before the bones are removed, because remove() can come back
	// through removeChild, which would drop the same reference a second time. The copy keeps the
	// pointers for the loop.
	core::array<IBoneSceneNode*> bones(JointChildSceneNodes);
	JointChildSceneNodes.clear();
	for (IBoneSceneNode* bone : bones)
	{
		if (!bone)
			continue;
		bone->remove();
		bone->drop();
	}
	JointsUsed = false;
}

// Creates the bones once and does nothing while they exist. The extra grab matches the drops in
// dropJoints, removeChild and the destructor. Since creation selects read mode, callers that want
// another mode must set it afterwards.
void CAnimatedMeshSceneNode::checkJoints()
{
	CSkinnedMesh* sm = skinned();
	if (!sm || JointsUsed)
		return;
	dropJoints();
	sm->addJoints(JointChildSceneNodes, this, SceneManager);
	for (IBoneSceneNode* bone : JointChildSceneNodes)
		bone->grab();
	sm->recoverJointsFromMesh(JointChildSceneNodes);
	JointsUsed = true;
	JointMode = JointModeRead;
}

// The first successful request on a skinned mesh also creates the bones and switches to read mode.
// The result can be null even for a known joint whose bone was removed.
IBoneSceneNode* CAnimatedMeshSceneNode::getJointNode(const c8* jointName)
{
	CSkinnedMesh* sm = skinned();
	if (!sm)
	{
		os::log("No mesh, or mesh not of skinned mesh type", LOG_WARNING);
		return 0;
	}
	checkJoints();
	const s32 number = sm->getJointNumber(jointName);
	if (number == -1)
	{
		os::log("Joint with specified name not found in skinned mesh", jointName ? jointName : "", LOG_DEBUG);
		return 0;
	}
	if ((s32)JointChildSceneNodes.size() <= number)
	{
		os::log("Joint was found in mesh, but is not loaded into node", LOG_WARNING);
		return 0;
	}
	return JointChildSceneNodes[number];
}

// For a mesh that is not skinned the bone list stays empty, so every number ends in the warning
// and null.
IBoneSceneNode* CAnimatedMeshSceneNode::getJointNode(u32 jointID)
{
	checkJoints();
	if (jointID >= JointChildSceneNodes.size())
	{
		os::log("Joint not loaded into node", LOG_WARNING);
		return 0;
	}
	return JointChildSceneNodes[jointID];
}

// Counts the joints of the mesh, so asking creates no bones and removed bones still count.
u32 CAnimatedMeshSceneNode::getJointCount() const
{
	const CSkinnedMesh* sm = skinned();
	return sm ? sm->getJointCount() : 0;
}

void CAnimatedMeshSceneNode::setJointMode(EJointUpdateMode mode)
{
	// Comes first, because creating the bones would overwrite the requested mode.
	checkJoints();
	JointMode = mode;
}

// Seconds become whole milliseconds, so 0.25 gives 250. The cap of 4.0e6 seconds yields 4.0e9 ms,
// which still fits into 32 bits. An unchanged time leaves the joint mode as it is.
void CAnimatedMeshSceneNode::setTransitionTime(f32 seconds)
{
	// Negative or NaN times mean no transition.
	const u32 t = seconds > 0.f ? (u32)std::floor(core::min_(seconds, 4.0e6f) * 1000.f) : 0;
	if (t == TransitionTime)
		return;
	TransitionTime = t;
	// A transition needs control mode, since the blended pose exists only in the bones and has to
	// drive the mesh.
	setJointMode(t ? JointModeControl : JointModeNone);
}

// Runs on each frame jump and saves the bones' relative transformations as the pose to blend from.
// Without bones it does nothing; with a transition time of 0 it only resets the blend.
void CAnimatedMeshSceneNode::beginTransition()
{
	if (!JointsUsed)
		return;
	if (TransitionTime != 0)
	{
		while (PretransitingSave.size() < JointChildSceneNodes.size())
			PretransitingSave.pushBack(core::matrix4());
		for (u32 i = 0; i < JointChildSceneNodes.size(); ++i)
			if (JointChildSceneNodes[i])
				PretransitingSave[i] = JointChildSceneNodes[i]->getRelativeTransformation();
		// A time of 250 ms gives 0.004 per millisecond, the step that buildFrameNr adds up.
		Transiting = 1.f / (f32)TransitionTime;
	}
	TransitingBlend = 0.f;
}

// Brings the bones to the current frame: the mesh is animated, its joints are copied into the
// bones, and a running transition then mixes in the saved pose. The order matters, as copying
// after the mix would overwrite it.
void CAnimatedMeshSceneNode::animateJoints(bool calculateAbsolutePositions)
{
	CSkinnedMesh* sm = skinned();
	if (!sm)
		return;
	checkJoints();
	sm->transferOnlyJointsHintsToMesh(JointChildSceneNodes);
	sm->animateMesh(getFrameNr(), 1.f);
	sm->recoverJointsFromMesh(JointChildSceneNodes);

	if (Transiting != 0.f)
	{
		const f32 toRad = 0.017453292f;
		const f32 toDeg = 57.295776f;
		for (u32 i = 0; i < JointChildSceneNodes.size() && i < PretransitingSave.size(); ++i)
		{
			IBoneSceneNode* bone = JointChildSceneNodes[i];
			if (!bone)
				continue;
			const core::matrix4& saved = PretransitingSave[i];
			// The blend runs from the saved pose at 0 to the current one at 1: at 0.25, a bone
			// moving from 0 to 8 stands at 2.
			bone->setPosition(core::lerp(saved.getTranslation(), bone->getPosition(), TransitingBlend));
			// Rotations are mixed as quaternions, which work in radians while bones store degrees,
			// hence the conversion on both sides.
			const core::quaternion from(saved.getRotationDegrees() * toRad);
			const core::quaternion to(bone->getRotation() * toRad);
			core::quaternion q;
			q.slerp(from, to, TransitingBlend, 0.05f);
			core::vector3df euler;
			q.toEuler(euler);
			bone->setRotation(euler * toDeg);
		}
	}

	if (calculateAbsolutePositions)
		updateBonesUnderThisNode();
}

// --- attributes and cloning --------------------------------------------------------------------

void CAnimatedMeshSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IAnimatedMeshSceneNode::serializeAttributes(out, options);
	if (!out)
		return;
	io::path name;
	if (Mesh)
		name = SceneManager->getMeshCache()->getMeshName(Mesh).getPath();
	io::IFileSystem* fs = SceneManager->getFileSystem();
	// The mesh path is written relative to the directory of the attribute file, provided the
	// option, a file name and a file system are present.
	if (options && (options->Flags & io::ARWF_USE_RELATIVE_PATHS) && options->Filename && !name.empty() && fs)
		name = fs->makeRelativePath(name, fs->getDirectoryPart(options->Filename));
	out->addString("Mesh", name.c_str());
	out->addBool("Looping", Looping);
	out->addBool("ReadOnlyMaterials", ReadOnlyMaterials);
	out->addFloat("FramesPerSecond", FramesPerSecond);
	out->addInt("StartFrame", StartFrame);
	out->addInt("EndFrame", EndFrame);
}

void CAnimatedMeshSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	Looping = in->getAttributeAsBool("Looping");
	ReadOnlyMaterials = in->getAttributeAsBool("ReadOnlyMaterials");
	const f32 fps = in->getAttributeAsFloat("FramesPerSecond");
	// A NaN or infinite speed would spread into the current frame with the next clock step, so it
	// becomes 0 and the animation stands still.
	FramesPerSecond = std::isfinite(fps) ? fps : 0.f;
	// Through setFrameLoop, so that frames from a file stay inside the mesh.
	setFrameLoop(in->getAttributeAsInt("StartFrame"), in->getAttributeAsInt("EndFrame"));

	const io::path newMeshName = in->getAttributeAsString("Mesh");
	const io::path oldMeshName = Mesh ? SceneManager->getMeshCache()->getMeshName(Mesh).getPath() : io::path();
	// An unchanged name skips setMesh, which would recopy the materials and reset the frame range.
	// If loading fails, the present mesh stays.
	if (!newMeshName.empty() && newMeshName != oldMeshName)
	{
		IAnimatedMesh* mesh = SceneManager->getMesh(newMeshName);
		if (mesh)
			setMesh(mesh);
	}
	IAnimatedMeshSceneNode::deserializeAttributes(in, options);
}

ISceneNode* CAnimatedMeshSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager)
{
	resolveCloneTargets(newParent, newManager);
	// The constructor shares the mesh and sets default materials and frames, which the assignments
	// below replace. Frames are assigned directly, since setFrameLoop would restart playback. The
	// copy's first update starts its own time base.
	CAnimatedMeshSceneNode* nb = new CAnimatedMeshSceneNode(Mesh, newParent, newManager, ID, RelativePosition,
		RelativeRotation, RelativeScale);
	nb->cloneMembers(this, newManager);
	nb->Materials = Materials;
	nb->Box = Box;
	nb->StartFrame = StartFrame;
	nb->EndFrame = EndFrame;
	nb->FramesPerSecond = FramesPerSecond;
	nb->CurrentFrameNr = CurrentFrameNr;
	nb->TransitionTime = TransitionTime;
	nb->Transiting = Transiting;
	nb->TransitingBlend = TransitingBlend;
	nb->Looping = Looping;
	nb->ReadOnlyMaterials = ReadOnlyMaterials;
	nb->RenderFromIdentity = RenderFromIdentity;
	// Goes through the setter so that the copy holds its own reference, which its destructor
	// drops.
	nb->setAnimationEndCallback(LoopCallBack);
	nb->PassCount = PassCount;
	// The copy's own shadow is the clone of this node's (made by cloneMembers).
	nb->Shadow = Shadow ? CShadowVolumeSceneNode::findShadowChild(nb) : 0;
	if (nb->Shadow)
		nb->Shadow->grab();
	// The copy gets bones of its own: sharing this node's would let each pose the other.
	if (JointsUsed)
		nb->checkJoints();
	// Must follow checkJoints, which would otherwise leave the copy in read mode.
	nb->JointMode = JointMode;
	nb->PretransitingSave = PretransitingSave;
	nb->MD3TagNames = MD3TagNames;
	nb->MD3TagMatrices = MD3TagMatrices;
	return finishClone(nb, newParent);
}

} // end namespace scene
} // end namespace qel
