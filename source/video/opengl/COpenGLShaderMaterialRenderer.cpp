// Assembly-program materials (ARB vertex and fragment programs) and the two built-in users of
// them: the normal-map and parallax-map renderers with their programs.
//
// Sections:
//   1. the assembly-program renderer: compilation, fog variants, state
//   2. the built-in programs
//   3. the normal-map and parallax-map renderers
#include "video/opengl/COpenGLMaterialRenderers.h"
#include "video/opengl/COpenGLDriver.h"
#include "os/qelLog.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace qel
{
namespace video
{

// ==== 1. the assembly-program renderer ====

void COpenGLMaterialRenderer::finishShaderMaterial(IShaderConstantSetCallBack* callback, const SMaterial& material,
	bool bindTextures)
{
	if (callback)
		callback->onSetMaterial(material);
	for (u32 i = 0; bindTextures && i < MaterialMaxTextures; ++i)
		Driver->setActiveTexture(i, material.getTexture(i));
}

namespace
{
// A fragment program may hold this comment line; its fog variants replace it (and the
// character after it) by a fog option.
const c8 FogPlaceholder[] = "#_QEL_FOG_MODE_";
const c8* const FogOptions[3] = {"OPTION ARB_fog_linear;", "OPTION ARB_fog_exp;", "OPTION ARB_fog_exp2;"};
} // end namespace

COpenGLShaderMaterialRenderer::COpenGLShaderMaterialRenderer(COpenGLDriver* driver, s32& outMaterialTypeNr,
	const c8* vertexProgram, const c8* pixelProgram, IShaderConstantSetCallBack* callback,
	IMaterialRenderer* baseRenderer, s32 userData)
	: COpenGLShaderMaterialRenderer(driver, callback, baseRenderer, userData)
{
	outMaterialTypeNr = -1;
	if (init(vertexProgram, pixelProgram))
		outMaterialTypeNr = Driver->addMaterialRenderer(this, 0);
}

COpenGLShaderMaterialRenderer::COpenGLShaderMaterialRenderer(COpenGLDriver* driver,
	IShaderConstantSetCallBack* callback, IMaterialRenderer* baseRenderer, s32 userData)
	: COpenGLMaterialRenderer(driver), CallBack(callback), BaseMaterial(baseRenderer), VertexShader(0), UserData(userData)
{
	for (GLuint& name : PixelShader)
		name = 0;
	if (CallBack)
		CallBack->grab();
	if (BaseMaterial)
		BaseMaterial->grab();
}

COpenGLShaderMaterialRenderer::~COpenGLShaderMaterialRenderer()
{
	if (CallBack)
		CallBack->drop();
	deletePrograms();
	if (BaseMaterial)
		BaseMaterial->drop();
}

void COpenGLShaderMaterialRenderer::deletePrograms()
{
	if (VertexShader)
		Driver->pDeletePrograms(1, &VertexShader);
	VertexShader = 0;
	for (GLuint& name : PixelShader)
	{
		if (name)
			Driver->pDeletePrograms(1, &name);
		name = 0;
	}
}

bool COpenGLShaderMaterialRenderer::init(const c8* vertexProgram, const c8* pixelProgram)
{
	return createVertexProgram(vertexProgram) && createPixelProgram(pixelProgram);
}

bool COpenGLShaderMaterialRenderer::compile(GLuint& name, GLenum target, const c8* program, const c8* stage)
{
	const bool supported = Driver->pGenPrograms && Driver->pBindProgram && Driver->pProgramString
		&& Driver->pDeletePrograms
		&& Driver->queryFeature(target == GL_VERTEX_PROGRAM_ARB ? DriverFeature::ArbVertexProgram1
																: DriverFeature::ArbFragmentProgram1);
	if (!supported)
	{
		os::log((std::string(stage) + " compilation failed: the driver has no assembly programs of this kind").c_str(),
			LOG_ERROR);
		return false;
	}
	Driver->pGenPrograms(1, &name);
	Driver->pBindProgram(target, name);
	// pending errors of earlier calls are not this program's (bounded: a lost context keeps
	// reporting one)
	for (u32 i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i)
	{
	}
	Driver->pProgramString(target, GL_PROGRAM_FORMAT_ASCII_ARB, (GLsizei)std::strlen(program), program);
	if (glGetError() == GL_NO_ERROR)
		return true;
	GLint position = -1;
	glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &position);
	const GLubyte* error = glGetString(GL_PROGRAM_ERROR_STRING_ARB);
	std::string message = std::string(stage) + " compilation failed at position " + std::to_string(position) + ":\n"
		+ (error ? reinterpret_cast<const char*>(error) : "");
	os::log(message.c_str(), LOG_ERROR);
	Driver->pDeletePrograms(1, &name);
	name = 0;
	return false;
}

bool COpenGLShaderMaterialRenderer::createVertexProgram(const c8* program)
{
	if (!program)
		return true;
	return compile(VertexShader, GL_VERTEX_PROGRAM_ARB, program, "Vertex shader");
}

bool COpenGLShaderMaterialRenderer::createPixelProgram(const c8* program)
{
	if (!program)
		return true;
	const c8* placeholder = std::strstr(program, FogPlaceholder);
	const u32 variants = placeholder ? FogVariants : 1;
	for (u32 i = 0; i < variants; ++i)
	{
		std::string text(program);
		if (i)
		{
			// the placeholder and the line end after it; a placeholder that ends the text is
			// replaced alone
			const size_t at = (size_t)(placeholder - program);
			const size_t length = std::min(text.size() - at, sizeof(FogPlaceholder));
			text.replace(at, length, FogOptions[i - 1]);
		}
		if (!compile(PixelShader[i], GL_FRAGMENT_PROGRAM_ARB, text.c_str(), "Pixel shader"))
			return false;
	}
	return true;
}

void COpenGLShaderMaterialRenderer::onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
	bool resetAllRenderstates, IMaterialRendererServices* services)
{
	// the basic states first: on a reset they switch blending off, which the base renderer's
	// state must override
	Driver->setBasicRenderStates(material, lastMaterial, resetAllRenderstates);
	const bool changed = material.Type != lastMaterial.Type || resetAllRenderstates;
	if (changed && VertexShader)
	{
		Driver->pBindProgram(GL_VERTEX_PROGRAM_ARB, VertexShader);
		glEnable(GL_VERTEX_PROGRAM_ARB);
	}
	// a material that only switches fog on or off needs the other variant
	if (PixelShader[0] && (changed || material.FogEnable != lastMaterial.FogEnable))
	{
		GLuint program = PixelShader[0];
		if (material.FogEnable)
		{
			GLint mode = 0;
			glGetIntegerv(GL_FOG_MODE, &mode);
			const u32 variant = mode == GL_LINEAR ? 1 : mode == GL_EXP ? 2 : mode == GL_EXP2 ? 3 : 0;
			if (PixelShader[variant])
				program = PixelShader[variant];
		}
		Driver->pBindProgram(GL_FRAGMENT_PROGRAM_ARB, program);
		glEnable(GL_FRAGMENT_PROGRAM_ARB);
	}
	if (changed && BaseMaterial)
		BaseMaterial->onSetMaterial(material, material, true, services);
	// without programs the fixed pipeline would combine every bound texture: the base state's
	// textures stay as they are
	finishShaderMaterial(CallBack, material, VertexShader || PixelShader[0]);
}

bool COpenGLShaderMaterialRenderer::onRender(IMaterialRendererServices* service, E_VERTEX_TYPE)
{
	if (CallBack && (VertexShader || PixelShader[0]))
		CallBack->onSetConstants(service, UserData);
	return true;
}

void COpenGLShaderMaterialRenderer::onUnsetMaterial()
{
	if (VertexShader)
		glDisable(GL_VERTEX_PROGRAM_ARB);
	if (PixelShader[0])
		glDisable(GL_FRAGMENT_PROGRAM_ARB);
	if (BaseMaterial)
		BaseMaterial->onUnsetMaterial();
}

bool COpenGLShaderMaterialRenderer::isTransparent() const
{
	return BaseMaterial ? BaseMaterial->isTransparent() : false;
}

// ==== 2. the built-in programs ====

namespace
{
// Vertex registers: 0-3 world (rows), 8-11 world-view-projection (rows), 12 + 2i light i's
// position in object space, 13 + 2i its colour with 1 / radius² in w; the parallax program also
// reads the eye position in object space from 16. Tangent and binormal arrive as texture
// coordinates 1 and 2.
#define QEL_NORMAL_MAP_VERTEX_START \
	"!!ARBvp1.0\n" \
	"PARAM mvp[4] = { program.local[8..11] };\n" \
	"PARAM half = { 0.5, 0.5, 0.5, 0.5 };\n" \
	"ATTRIB position = vertex.position;\n" \
	"ATTRIB tangent = vertex.texcoord[1];\n" \
	"ATTRIB binormal = vertex.texcoord[2];\n" \
	"ATTRIB normal = vertex.normal;\n" \
	"TEMP clip, light, space, distance;\n" \
	"DP4 clip.x, mvp[0], position;\n" \
	"DP4 clip.y, mvp[1], position;\n" \
	"DP4 clip.z, mvp[2], position;\n" \
	"DP4 clip.w, mvp[3], position;\n" \
	"MOV result.position, clip;\n" \
	"MOV result.fogcoord.x, clip.z;\n" \
	"MOV result.texcoord[0], vertex.texcoord[0];\n"

// Light i: its vector taken to tangent space and packed into 0..1, its colour attenuated.
#define QEL_NORMAL_MAP_LIGHT(position, colour, texcoord, output) \
	"SUB light, program.local[" #position "], position;\n" \
	"DP3 space.x, tangent, light;\n" \
	"DP3 space.y, binormal, light;\n" \
	"DP3 space.z, normal, light;\n" \
	"DP3 space.w, space, space;\n" \
	"RSQ space.w, space.w;\n" \
	"MUL space.xyz, space, space.w;\n" \
	"MAD result.texcoord[" #texcoord "].xyz, space, half, half;\n" \
	"DP3 distance.x, light, light;\n" \
	"MUL distance.x, distance.x, program.local[" #colour "].w;\n" \
	"RSQ distance.x, distance.x;\n" \
	"MUL result.color." #output ".xyz, program.local[" #colour "], distance.x;\n"

const c8 NormalMapVertexProgram[] = QEL_NORMAL_MAP_VERTEX_START QEL_NORMAL_MAP_LIGHT(12, 13, 1, primary)
	QEL_NORMAL_MAP_LIGHT(14, 15, 2, secondary) "MOV result.color.primary.w, vertex.color.w;\n"
											   "END\n";

const c8 ParallaxMapVertexProgram[] = QEL_NORMAL_MAP_VERTEX_START QEL_NORMAL_MAP_LIGHT(12, 13, 1, primary)
	QEL_NORMAL_MAP_LIGHT(14, 15, 2, secondary) "MOV result.color.primary.w, vertex.color.w;\n"
											   "PARAM flip = { 1.0, -1.0, -1.0, 1.0 };\n"
											   "SUB light, program.local[16], position;\n"
											   "DP3 space.x, tangent, light;\n"
											   "DP3 space.y, binormal, light;\n"
											   "DP3 space.z, normal, light;\n"
											   "DP3 space.w, space, space;\n"
											   "RSQ space.w, space.w;\n"
											   "MUL space.xyz, space, space.w;\n"
											   "MUL space.xyz, space, flip;\n"
											   "MAD result.texcoord[3].xyz, space, half, half;\n"
											   "END\n";

// Colour map in texture 0, normal map in texture 1; the fog placeholder is the second line.
#define QEL_NORMAL_MAP_PIXEL_START \
	"!!ARBfp1.0\n" \
	"#_QEL_FOG_MODE_\n" \
	"PARAM two = { 2.0, 2.0, 2.0, 2.0 };\n" \
	"PARAM minusOne = { -1.0, -1.0, -1.0, -1.0 };\n" \
	"TEMP color, normal, light1, light2, lit;\n"

#define QEL_NORMAL_MAP_PIXEL_LIGHTING \
	"MAD normal, normal, two, minusOne;\n" \
	"MAD light1, fragment.texcoord[1], two, minusOne;\n" \
	"MAD light2, fragment.texcoord[2], two, minusOne;\n" \
	"DP3_SAT lit.x, normal, light1;\n" \
	"DP3_SAT lit.y, normal, light2;\n" \
	"MUL light1, fragment.color.primary, lit.x;\n" \
	"MAD light1, fragment.color.secondary, lit.y, light1;\n" \
	"MUL result.color.xyz, light1, color;\n" \
	"MOV result.color.w, fragment.color.primary.w;\n" \
	"END\n"

const c8 NormalMapPixelProgram[] = QEL_NORMAL_MAP_PIXEL_START "TEX color, fragment.texcoord[0], texture[0], 2D;\n"
															  "TEX normal, fragment.texcoord[0], texture[1], 2D;\n"
	QEL_NORMAL_MAP_PIXEL_LIGHTING;

// The height (the normal map's alpha, scaled by pixel register 0) moves the coordinates along
// the eye vector before both maps are read.
const c8 ParallaxMapPixelProgram[] = QEL_NORMAL_MAP_PIXEL_START "TEMP height, coords, eye;\n"
																"TEX height, fragment.texcoord[0], texture[1], 2D;\n"
																"MAD height, height, two, minusOne;\n"
																"MUL height, height, program.local[0];\n"
																"MAD eye, fragment.texcoord[3], two, minusOne;\n"
																"MAD coords, eye, height.w, fragment.texcoord[0];\n"
																"TEX color, coords, texture[0], 2D;\n"
																"TEX normal, coords, texture[1], 2D;\n"
	QEL_NORMAL_MAP_PIXEL_LIGHTING;

#undef QEL_NORMAL_MAP_VERTEX_START
#undef QEL_NORMAL_MAP_LIGHT
#undef QEL_NORMAL_MAP_PIXEL_START
#undef QEL_NORMAL_MAP_PIXEL_LIGHTING

void setRows(IMaterialRendererServices* services, const core::matrix4& m, s32 startRegister)
{
	services->setVertexShaderConstant(m.getTransposed().pointer(), startRegister, 4);
}
} // end namespace

// ==== 3. the normal-map and parallax-map renderers ====

COpenGLNormalMapRenderer::COpenGLNormalMapRenderer(COpenGLDriver* driver, IMaterialRenderer* baseMaterial)
	: COpenGLShaderMaterialRenderer(driver, 0, baseMaterial, 0), CompiledShaders(true)
{
	// the renderer is its own callback; it holds no reference on itself
	CallBack = this;
}

COpenGLNormalMapRenderer::COpenGLNormalMapRenderer(COpenGLDriver* driver, s32& outMaterialTypeNr,
	IMaterialRenderer* baseMaterial)
	: COpenGLNormalMapRenderer(driver, baseMaterial)
{
	setUp(outMaterialTypeNr, (u32)MaterialType::NormalMapSolid, NormalMapVertexProgram, NormalMapPixelProgram);
}

COpenGLNormalMapRenderer::~COpenGLNormalMapRenderer()
{
	// the base destructor must neither release the callback (this) nor borrowed programs
	CallBack = 0;
	if (!CompiledShaders)
	{
		VertexShader = 0;
		for (GLuint& name : PixelShader)
			name = 0;
	}
}

void COpenGLNormalMapRenderer::setUp(s32& outMaterialTypeNr, u32 firstType, const c8* vertexProgram,
	const c8* pixelProgram)
{
	if (Driver->queryFeature(DriverFeature::ArbVertexProgram1) && Driver->queryFeature(DriverFeature::ArbFragmentProgram1))
	{
		COpenGLNormalMapRenderer* first = Driver->getMaterialRendererCount() > firstType
			? dynamic_cast<COpenGLNormalMapRenderer*>(Driver->getMaterialRenderer(firstType))
			: 0;
		if (first)
		{
			CompiledShaders = false;
			VertexShader = first->VertexShader;
			for (u32 i = 0; i < FogVariants; ++i)
				PixelShader[i] = first->PixelShader[i];
		}
		else if (!init(vertexProgram, pixelProgram))
			deletePrograms();
	}
	// registered in every case: the type exists, drawn with the base state alone
	outMaterialTypeNr = Driver->addMaterialRenderer(this, 0);
}

s32 COpenGLNormalMapRenderer::getRenderCapability() const
{
	return Driver->queryFeature(DriverFeature::ArbVertexProgram1)
			&& Driver->queryFeature(DriverFeature::ArbFragmentProgram1)
		? 0
		: 1;
}

void COpenGLNormalMapRenderer::setLightConstants(IMaterialRendererServices* services)
{
	IVideoDriver* driver = services->getVideoDriver();
	const core::matrix4& world = driver->getTransform(TransformState::World);
	core::matrix4 inverseWorld;
	world.getInverse(inverseWorld);
	setRows(services, world, 0);
	setRows(services, driver->getTransform(TransformState::Projection) * driver->getTransform(TransformState::View)
			* world,
		8);
	const u32 lights = driver->getDynamicLightCount();
	for (u32 i = 0; i < 2; ++i)
	{
		SLight light;
		if (i < lights)
			light = driver->getDynamicLight(i);
		else
		{
			light.DiffuseColor.set(0.f, 0.f, 0.f, 0.f);
			light.Radius = 1.f;
		}
		core::vector3df position = light.Position;
		inverseWorld.transformVect(position);
		const f32 positionRegister[4] = {position.X, position.Y, position.Z, light.Direction.X};
		services->setVertexShaderConstant(positionRegister, (s32)(12 + 2 * i), 1);
		const f32 radius = light.Radius != 0.f ? light.Radius : 1.f;
		const f32 colourRegister[4] = {light.DiffuseColor.r, light.DiffuseColor.g, light.DiffuseColor.b,
			1.f / (radius * radius)};
		services->setVertexShaderConstant(colourRegister, (s32)(13 + 2 * i), 1);
	}
}

void COpenGLNormalMapRenderer::onSetConstants(IMaterialRendererServices* services, s32)
{
	setLightConstants(services);
}

COpenGLParallaxMapRenderer::COpenGLParallaxMapRenderer(COpenGLDriver* driver, s32& outMaterialTypeNr,
	IMaterialRenderer* baseMaterial)
	: COpenGLNormalMapRenderer(driver, baseMaterial), CurrentScale(0.f)
{
	setUp(outMaterialTypeNr, (u32)MaterialType::ParallaxMapSolid, ParallaxMapVertexProgram, ParallaxMapPixelProgram);
}

void COpenGLParallaxMapRenderer::onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
	bool resetAllRenderstates, IMaterialRendererServices* services)
{
	COpenGLShaderMaterialRenderer::onSetMaterial(material, lastMaterial, resetAllRenderstates, services);
	CurrentScale = material.Param1;
}

void COpenGLParallaxMapRenderer::onSetConstants(IMaterialRendererServices* services, s32)
{
	setLightConstants(services);
	IVideoDriver* driver = services->getVideoDriver();
	core::matrix4 inverseView, inverseWorld;
	driver->getTransform(TransformState::View).getInverse(inverseView);
	driver->getTransform(TransformState::World).getInverse(inverseWorld);
	core::vector3df eye(0.f, 0.f, 0.f);
	inverseView.transformVect(eye);
	inverseWorld.transformVect(eye);
	const f32 eyeRegister[4] = {eye.X, eye.Y, eye.Z, 0.f};
	services->setVertexShaderConstant(eyeRegister, 16, 1);
	const f32 s = CurrentScale != 0.f ? CurrentScale : 0.02f;
	const f32 scale[4] = {s, s, s, s};
	services->setPixelShaderConstant(scale, 0, 1);
}

} // end namespace video
} // end namespace qel
