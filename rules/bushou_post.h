// An officer's post (ruler, key retainers of force, corps and city, corps leader, governor,
// serving without a post, and the codes 13-19 of the states outside service) and the check that
// cancels the mission letters a change of post or state breaks.
#pragma once

#include <cstdint>

class CBushou;

// Frees the slot the officer holds, records the player's unlocks and assigns the new post. A
// city of 60 or more keeps his home city; the leave flag goes to the state change.
void SetBushouPost(CBushou* officer, int post, int city, bool notice, bool leaveFlag);
void SetBushouPostById(std::uint32_t id, int post, int city, bool notice);

// Assigns the post without freeing the old slot: displaces its holder, turns the codes 13-19
// into states, brings key retainers to their superior's city and tells the player what concerns
// him. The id twin keeps the home city.
void AssignBushouPost(int post, CBushou* officer, int city, bool notice, bool leaveFlag);
void AssignBushouPostById(std::uint32_t id, int post, bool notice);

// Cancels the mission letters that the officer's move to the post, city and corps breaks.
// Only a serving officer ever loses a letter here.
void CheckNinmujouOnPostChange(int post, CBushou* officer, int city, int corps, bool notice);
// Takes the letter back from every officer in its slots (lowest sort value of the officer list's
// first column first, the player's officer once more at the end). Nothing for 3160 or more.
void ReleaseNinmujouMembers(int letterId, bool notice);
