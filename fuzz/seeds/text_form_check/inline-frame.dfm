

inline Frame1: TFrame1
end
