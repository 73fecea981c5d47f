/*
 * Answers a skill's text queries from the game text table by its id, so the record itself holds no
 * strings.
 */
#include "data/skill.h"

#include "data/record_text.h"

namespace {
// Each block holds 30 texts, one per skill, so skill 2 has its name at 15657 + 2 = 15659.
constexpr int kSkillNameText = 15657;
constexpr int kSkillText2 = 15687;
constexpr int kSkillText3 = 15717;
constexpr int kText4 = 15747;
}  // namespace

RecordKind CSkill::GetKind() const { return RecordKind::Skill; }

bool CSkill::IsValid() const { return id < kCount && GetName()[0] != '\0'; }

// An id in range is kept, so a cleared skill still finds its texts.
void CSkill::Clear() {
    if (id >= kCount) id = kNoId8;
}

bool CSkill::Serialize(CArchive& archive) { return SerializeExtra(archive); }

const char* CSkill::GetName() const { return RecordGameText(kSkillNameText, id, kCount); }
const char* CSkill::GetText2() const { return RecordGameText(kSkillText2, id, kCount); }
const char* CSkill::GetText3() const { return RecordGameText(kSkillText3, id, kCount); }
const char* CSkill::GetText4() const { return RecordGameText(kText4, id, kCount); }
