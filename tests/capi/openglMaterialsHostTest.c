/* A C99 host drawing every built-in material type through the OpenGL driver: it starts a
   private Xvfb, creates an X11 device with the OpenGL driver through the C interface, draws one
   quad per type with textures of one colour each over a known background, and checks the
   centre pixel of the screenshot against the texture combiner's arithmetic. The material is an
   engine-made record (a cube node's), edited in place. */
#define _POSIX_C_SOURCE 200809L
#define _XOPEN_SOURCE 700
#include "qelvanta-c.h"
#include "glHostSupport.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

enum
{
	Width = 64,
	Height = 48
};
#define Background 0xFF28283Cu /* 40, 40, 60 */

/* One type: its textures ('b' base 192/128/64, 's' grey 160, 'h' base at alpha 128, 'f' flat
   normal map, 'c' two colours), the vertex alpha, Param1 as a bit pattern, and the expected
   centre colour (-1: only "not the background"). */
struct TypeCase
{
	QelMaterialType type;
	const char* layers;
	uint8_t vertexAlpha;
	uint32_t param1Bits;
	long expected;
};

static const struct TypeCase Cases[] = {
	{QEL_MATERIAL_SOLID, "b", 255, 0, 0xC08040},
	{QEL_MATERIAL_SOLID_2_LAYER, "bs", 128, 0, 0xB09070},
	{QEL_MATERIAL_LIGHTMAP, "bs", 255, 0, 0x785028},
	{QEL_MATERIAL_LIGHTMAP_ADD, "bs", 255, 0, 0xFFFFE0},
	{QEL_MATERIAL_LIGHTMAP_M2, "bs", 255, 0, 0xF1A150},
	{QEL_MATERIAL_LIGHTMAP_M4, "bs", 255, 0, 0xFFFFA1},
	{QEL_MATERIAL_LIGHTMAP_LIGHTING, "bs", 255, 0, 0x785028},
	{QEL_MATERIAL_LIGHTMAP_LIGHTING_M2, "bs", 255, 0, 0xF1A150},
	{QEL_MATERIAL_LIGHTMAP_LIGHTING_M4, "bs", 255, 0, 0xFFFFA1},
	{QEL_MATERIAL_DETAIL_MAP, "bs", 255, 0, 0xE0A060},
	{QEL_MATERIAL_SPHERE_MAP, "c", 255, 0, -1},
	{QEL_MATERIAL_REFLECTION_2_LAYER, "bs", 255, 0, 0x785028},
	{QEL_MATERIAL_TRANSPARENT_ADD_COLOR, "b", 255, 0, 0xCA946D},
	{QEL_MATERIAL_TRANSPARENT_ALPHA_CHANNEL, "h", 255, 0x3E800000u /* 0.25 */, 0x74543E},
	{QEL_MATERIAL_TRANSPARENT_ALPHA_CHANNEL_REF, "b", 255, 0, 0xC08040},
	{QEL_MATERIAL_TRANSPARENT_VERTEX_ALPHA, "b", 128, 0, 0x74543E},
	{QEL_MATERIAL_TRANSPARENT_REFLECTION_2_LAYER, "bs", 128, 0, 0x503C32},
	{QEL_MATERIAL_NORMAL_MAP_SOLID, "bf", 255, 0, 0xC08040},
	{QEL_MATERIAL_NORMAL_MAP_TRANSPARENT_ADD_COLOR, "bf", 255, 0, 0xCA946D},
	{QEL_MATERIAL_NORMAL_MAP_TRANSPARENT_VERTEX_ALPHA, "bf", 128, 0, 0x74543E},
	{QEL_MATERIAL_PARALLAX_MAP_SOLID, "bf", 255, 0, 0xC08040},
	{QEL_MATERIAL_PARALLAX_MAP_TRANSPARENT_ADD_COLOR, "bf", 255, 0, 0xCA946D},
	{QEL_MATERIAL_PARALLAX_MAP_TRANSPARENT_VERTEX_ALPHA, "bf", 128, 0, 0x74543E},
	/* source alpha, one minus source alpha, modulation 1, alpha from the texture */
	{QEL_MATERIAL_ONETEXTURE_BLEND, "h", 255, 0x2167u, 0x74543E},
};

static int near(long got, long expected)
{
	int shift;
	for (shift = 0; shift < 24; shift += 8)
	{
		const long a = (got >> shift) & 0xFF, b = (expected >> shift) & 0xFF;
		if (a - b > 3 || b - a > 3)
			return 0;
	}
	return 1;
}

static QelTexture* filled(QelDriver* driver, const char* name, uint32_t colour)
{
	/* nothing destroys the strings getpath builds, so each name lives in storage of its own for
	   the rest of the process */
	static union
	{
		void* align;
		unsigned char bytes[64];
	} names[8];
	static unsigned used = 0;
	const QelDimension2du size = {8, 8};
	QelImage* image;
	QelTexture* texture;
	if (used == sizeof(names) / sizeof(names[0]) || sizeofpath() > sizeof(names[0].bytes))
		return NULL;
	image = DriverCreateImage(driver, QEL_COLOR_A8R8G8B8, &size);
	if (!image)
		return NULL;
	ImageFill(image, colour);
	texture = DriverAddTextureFromImage(driver, getpath(&names[used++], name), image, NULL);
	ImageDrop(&image);
	return texture;
}

/* One frame with one quad of the material; the centre pixel as 0xRRGGBB, -1 without a picture. */
static long drawQuad(QelDriver* driver, const QelMaterial* material, uint8_t alpha, bool tangents)
{
	static const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
	const float x[4] = {-0.8f, 0.8f, 0.8f, -0.8f}, y[4] = {0.8f, 0.8f, -0.8f, -0.8f};
	const float u[4] = {0.f, 1.f, 1.f, 0.f}, v[4] = {0.f, 0.f, 1.f, 1.f};
	const uint32_t colour = ((uint32_t)alpha << 24) | 0xFFFFFFu;
	QelVertex2TCoords two[4];
	QelVertexTangents tangent[4];
	QelImage* shot;
	long pixel = -1;
	int i;
	for (i = 0; i < 4; ++i)
	{
		const QelVector3df position = {x[i], y[i], 0.5f}, normal = {0.f, 0.f, -1.f};
		const QelVector3df t = {1.f, 0.f, 0.f}, b = {0.f, 1.f, 0.f};
		const QelVector2df uv = {u[i], v[i]};
		two[i].Pos = position;
		two[i].Normal = normal;
		two[i].Color = colour;
		two[i].TCoords = uv;
		two[i].TCoords2 = uv;
		tangent[i].Pos = position;
		tangent[i].Normal = normal;
		tangent[i].Color = colour;
		tangent[i].TCoords = uv;
		tangent[i].Tangent = t;
		tangent[i].Binormal = b;
	}
	DriverBeginScene(driver, true, true, Background, NULL, NULL);
	DriverSetMaterial(driver, material);
	if (tangents)
		DriverDrawIndexedTriangleTangentsList(driver, tangent, 4, indices, 2);
	else
		DriverDrawIndexedTriangle2TCoordsList(driver, two, 4, indices, 2);
	DriverEndScene(driver);
	shot = DriverCreateScreenShot(driver, QEL_COLOR_A8R8G8B8, QEL_RENDER_TARGET_FRAME_BUFFER);
	if (shot)
	{
		pixel = (long)(ImageGetPixel(shot, Width / 2, Height / 2) & 0xFFFFFFu);
		CHECK((ImageGetPixel(shot, 1, 1) | 0xFF000000u) == Background);
		ImageDrop(&shot);
	}
	return pixel;
}

int main(void)
{
	QelCreationParameters params;
	QelDevice* device;
	pid_t server;

	/* Mesa's libraries stay loaded, so that leak reports name them (and are suppressed by name);
	   no llvmpipe worker threads, which LeakSanitizer's end-of-process scan can trip over. */
	setenv("LP_NUM_THREADS", "0", 0);
	setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
	dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
	dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
	server = startXvfb();
	if (!server)
	{
		printf("openglMaterialsHostTest.c: Xvfb did not start\n");
		return 1;
	}
	qelDefaultCreationParameters(&params);
	params.deviceType = QEL_DEVICE_X11;
	params.driverType = QEL_DRIVER_OPENGL;
	params.windowSize.Width = Width;
	params.windowSize.Height = Height;
	device = CreateDeviceEx(&params, NULL);
	CHECK(device != NULL);
	if (device)
	{
		QelDriver* driver = DeviceGetVideoDriver(device);
		QelSceneManager* scene = DeviceGetSceneManager(device);
		const QelVector3df origin = {0.f, 0.f, 0.f}, unit = {1.f, 1.f, 1.f};
		QelMeshSceneNode* cube = SceneManagerAddCubeSceneNode(scene, 1.f, NULL, -1, &origin, &origin, &unit);
		QelMaterial* material = cube ? SceneNodeGetMaterial(qelMeshSceneNodeAsSceneNode(cube), 0) : NULL;
		QelTexture* base = filled(driver, "base", 0xFFC08040u);
		QelTexture* second = filled(driver, "second", 0xFFA0A0A0u);
		QelTexture* half = filled(driver, "half", 0x80C08040u);
		QelTexture* flat = filled(driver, "flat", 0xFF8080FFu);
		QelTexture* plain = filled(driver, "plain", 0xFF3070B0u);
		QelMatrix4 identity;
		QelLight light;
		size_t c;
		int i;
		CHECK(material != NULL);
		CHECK(base && second && half && flat && plain);
		CHECK(DriverGetMaterialRendererCount(driver) == 24);
		CHECK(DriverGetGPUProgrammingServices(driver) != NULL);
		CHECK(strcmp(DriverGetMaterialRendererName(driver, 23), "onetexture_blend") == 0);
		{
			/* the seven light-map types share one renderer; the normal-map types have their own */
			QelMaterialRenderer* lightmap = DriverGetMaterialRenderer(driver, 2);
			QelMaterialRenderer* normalMap = DriverGetMaterialRenderer(driver, 17);
			int tag = 0;
			CHECK(lightmap != NULL && lightmap == DriverGetMaterialRenderer(driver, 8));
			CHECK(normalMap != NULL && normalMap != DriverGetMaterialRenderer(driver, 18));
			MaterialRendererSetUserData(normalMap, &tag);
			CHECK(MaterialRendererGetUserData(normalMap) == &tag);
			MaterialRendererSetUserData(normalMap, NULL);
		}
		memset(&identity, 0, sizeof(identity));
		for (i = 0; i < 4; ++i)
			identity.M[i * 5] = 1.f;
		DriverSetTransform(driver, QEL_TRANSFORM_PROJECTION, &identity);
		DriverSetTransform(driver, QEL_TRANSFORM_VIEW, &identity);
		DriverSetTransform(driver, QEL_TRANSFORM_WORLD, &identity);
		/* a white light far in front: the normal-map programs light the flat map fully */
		memset(&light, 0, sizeof(light));
		light.DiffuseColor.r = light.DiffuseColor.g = light.DiffuseColor.b = light.DiffuseColor.a = 1.f;
		light.Position.Z = -100.f;
		light.Radius = 100.5f;
		light.Type = QEL_LIGHT_POINT;
		DriverAddDynamicLight(driver, &light);
		for (c = 0; material && c < sizeof(Cases) / sizeof(Cases[0]); ++c)
		{
			const struct TypeCase* t = &Cases[c];
			long got;
			uint32_t layer;
			material->Type = t->type;
			memcpy(&material->Param1, &t->param1Bits, sizeof(float));
			material->Lighting = false;
			material->ZWriteEnable = false;
			for (layer = 0; layer < 4; ++layer)
			{
				const char l = layer < strlen(t->layers) ? t->layers[layer] : 0;
				MaterialSetTexture(material, layer,
					l == 'b' ? base : l == 's' ? second : l == 'h' ? half : l == 'f' ? flat : l == 'c' ? plain : NULL);
			}
			got = drawQuad(driver, material, t->vertexAlpha, t->type >= QEL_MATERIAL_NORMAL_MAP_SOLID
					&& t->type <= QEL_MATERIAL_PARALLAX_MAP_TRANSPARENT_VERTEX_ALPHA);
			if (t->expected >= 0 ? !near(got, t->expected) : (got < 0 || (got | 0xFF000000) == (long)Background))
			{
				++failures;
				printf("openglMaterialsHostTest.c: type %d (%s): centre %06lx, expected %06lx\n", (int)t->type,
					DriverGetMaterialRendererName(driver, (uint32_t)t->type), got, t->expected);
			}
		}
		CHECK(DeviceDrop(&device));
	}
	kill(server, SIGTERM);
	waitpid(server, NULL, 0);
	if (failures)
		printf("%d checks failed\n", failures);
	return failures ? 1 : 0;
}
