// The quarter steps of the cities' stocks: the gold income with the officers' pay, then the food
// income, then the civil population and the soldier pool of every city.
#pragma once

// The gauge care notice, the gauge rise of cities with a facility of kind 1, and per held city
// its gold income booked and its officers paid in pay order out of it.
void CollectQuarterKin();
// Each held city's food income added to its food.
void CollectQuarterHyourou();
// Every city's civil population and soldier pool grown from the land-wide totals.
void UpdateCityPopulation();
