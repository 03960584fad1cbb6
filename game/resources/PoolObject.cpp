#include "game/resources/PoolObject.h"
