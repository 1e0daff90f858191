#include "levels/Register.h"

#include "levels/Repairing.h"
#include "levels/RoomCleaning.h"
#include "levels/cookingTime.h"
#include "levels/dinnerTime.h"
#include "levels/dishCleaning.h"
#include "levels/dogCleaning.h"
#include "levels/fridgeCleaning.h"
#include "levels/plantingTime.h"
#include "levels/toiletCleaning.h"

namespace levels {

using namespace kit;

void registerLevelComponents() {
    registerLevelFrame();
    // In the order of the level table, which is also the order of their groups in the dispatch.
    registerCookingTime();
    registerRepairing();
    registerFridgeCleaning();
    registerDinnerTime();
    registerPlantingTime();
    registerRoomCleaning();
    registerDogCleaning();
    registerToiletCleaning();
    registerDishCleaning();
}

}  // namespace levels
