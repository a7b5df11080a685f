/* Path records for the example hosts, and their screenshot writer. A record built by getpath is never destroyed (its text
   stays with the engine), so each lives in a slot of its own in static storage, where it stays
   reachable for the whole run. */
#ifndef QEL_EXAMPLES_HOST_PATHS_H_INCLUDED
#define QEL_EXAMPLES_HOST_PATHS_H_INCLUDED

#include "qelvanta-c.h"

#include <stdio.h>
#include <stdlib.h>

static union
{
	void* align;
	unsigned char bytes[64];
} hostPathSlots[8];
static unsigned hostPathsUsed = 0;

/* A path record holding text; the program ends when the slots run out. */
static const QelPath* hostPath(const char* text)
{
	if (hostPathsUsed == sizeof(hostPathSlots) / sizeof(hostPathSlots[0]) || sizeofpath() > sizeof(hostPathSlots[0]))
	{
		fprintf(stderr, "out of path slots\n");
		exit(1);
	}
	return getpath(&hostPathSlots[hostPathsUsed++], text);
}

/* Writes the frame buffer to an image file named by name; the message on failure names the
   program. */
static inline int hostWriteScreenshot(QelDriver* driver, const char* program, const char* name)
{
	QelImage* shot = DriverCreateScreenShot(driver, QEL_COLOR_UNKNOWN, QEL_RENDER_TARGET_FRAME_BUFFER);
	const int ok = shot && DriverWriteImageToPath(driver, shot, hostPath(name), 0);
	if (shot)
		ImageDrop(&shot);
	if (!ok)
		fprintf(stderr, "%s: could not write the screenshot %s\n", program, name);
	else
		printf("screenshot written to %s\n", name);
	return ok;
}

#endif
