// Bringing the setup data's pages to life with the forms that they were made from.
#pragma once

// For each gathered formset that the build knew: its pages take their stored controls or, when its forms have
// changed since, it is parsed. The main pages get their tabs.
void AdoptBuildTimePages();
